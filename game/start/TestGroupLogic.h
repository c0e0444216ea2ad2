#pragma once
// TestGroupLogic: the player's test group and the session analytics. Every event it sends is
// named after the event and the group ("session_start_B"). A session starts when the game does
// and ends when it quits; a pause keeps the session's length so far, and a resume within half
// an hour continues it, a later one ends it and starts a new one. The first and the last main
// scene button a player pressed are reported too. Persistent (survives scene loads); the first
// one is `instance()` and the world's ITestGroup while it lives.
#include "engine/core/Component.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/ITestGroup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class KeyValueStore;
}

class TestGroupLogic : public engine::Component, public ITestGroup {
public:
    enum class MainSceneButton : int32_t { nothing = 0, care = 1, challenge = 2, editor = 3, store = 4 };

    static constexpr std::string_view keySessionLength = PersistentKeys::lastSessionLengthBeforePause.name;
    static constexpr std::string_view keySessionEnd = PersistentKeys::lastSessionEnd.name;
    static constexpr std::string_view keyNumSessions = PersistentKeys::numSessions.name;
    static constexpr double maxPausePerSession = 1800.0;

    std::string testGroup = "B";
    MainSceneButton firstButton = MainSceneButton::nothing;
    MainSceneButton lastButton = MainSceneButton::nothing;
    double sessionStart = 0.0;
    int32_t numSessions = 0;
    bool sessionActive = false;

    static TestGroupLogic* instance() { return s_instance; }
    std::string group() const override { return testGroup; }

    void OnGroupEvent(const std::string& event, MainSceneButton button);
    void OnGroupEvent(const std::string& event);
    void OnGroupEvent(const std::string& event, const std::string& param, const std::string& value);

    void StartSession();
    void EndSession();
    // Seconds of the running session, rounded to the nearest whole number (halves to even).
    int32_t SessionLength() const;

    static std::string ButtonName(MainSceneButton button);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    void Send(const std::string& event, std::vector<std::pair<std::string, std::string>> parameters = {});
    void Resume();
    double Now() const;
    engine::KeyValueStore* Store() const;
    static inline TestGroupLogic* s_instance = nullptr;
    bool m_suspended = false;
};
