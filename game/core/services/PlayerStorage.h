#pragma once
// PlayerStorage: the player storage service of a running game. The player's own courses live in
// "courses" below the app's player folder, one folder per location; the course list reads them
// there and the editor saves there, in a window run and in a scripted one alike. Installed by
// game::InstallServices from the world's player folder.
#include "game/core/services/IPlayerStorage.h"

#include <filesystem>

class PlayerStorage final : public IPlayerStorage {
public:
    explicit PlayerStorage(std::filesystem::path playerFolder) : m_root(std::move(playerFolder)) {}
    std::string CoursesFolder() const override { return (m_root / "courses").string(); }

private:
    std::filesystem::path m_root;
};
