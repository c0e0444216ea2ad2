#pragma once
// KeyRecognizer: the ids of decoration items the player has already seen, so the decoration
// screens mark only new ones. Loaded at creation from "IDsDecoRecognizer" (ids joined with "|"),
// saved when the app pauses and when it goes away. Persistent; the first one is `instance()`.
#include "engine/core/Component.h"
#include "game/core/PersistentKeys.h"

#include <string>
#include <string_view>
#include <vector>

class KeyRecognizer : public engine::Component {
public:
    static constexpr std::string_view saveKey = PersistentKeys::idsDecoRecognizer.name;

    std::vector<std::string> knownItems;

    static KeyRecognizer* instance() { return s_instance; }

    void AddToKnown(const std::string& id);
    bool IsKnown(std::string_view id) const;
    void Save() const;

protected:
    void OnCreated() override;
    void OnAppPause(bool paused) override;
    void OnDestroyed() override;

private:
    static inline KeyRecognizer* s_instance = nullptr;
};
