#pragma once
// SceneHooks: how the scene flow reaches subsystems that arrive after it (UI states, game state,
// editor history, tutorial overlay, sound loops, analytics). Each hook starts empty; an empty hook
// does nothing and logs nothing, so a parcours scene runs before those screens exist. Owners
// install their handler at start-up and clear it on shutdown. Process-wide.
#include <functional>
#include <string>
#include <string_view>

class SceneHooks {
public:
    // UIManager.SetState(state, style) by names ("boosterSelection", "standard").
    static inline std::function<void(std::string_view state, std::string_view style)> setUIState;
    // The game state's SetState("parcours") when a parcours scene starts.
    static inline std::function<void()> enterParcoursGameState;
    // Editor command history cleared when the course is torn down.
    static inline std::function<void()> clearEditorHistory;
    // Puts the tutorial overlay back under the parent it had when the scene started.
    static inline std::function<void()> restoreTutorialOverlay;
    // Seconds spent at a location, reported when its scene goes away.
    static inline std::function<void(std::string_view courseId, double seconds)> reportTimeAtLocation;
    // Loops and one-shots by sound id (music, atmosphere, crowd).
    static inline std::function<void(std::string_view loopId, bool play, bool fade)> playLoop;
    static inline std::function<void(std::string_view soundId)> playSound;
    // The app's storage folder for the player's own courses, and the selected location's id and
    // folder name (from the game state's selection).
    static inline std::function<std::string()> storageFolder;
    static inline std::function<std::string()> selectedParcourId;
    static inline std::function<std::string()> selectedParcourFilename;

    static void SetUIState(std::string_view state, std::string_view style) {
        if (setUIState) setUIState(state, style);
    }
    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
