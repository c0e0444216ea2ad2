#pragma once
// Where the UI framework meets screens and services that are built elsewhere: the store, the
// wheel of fortune, the cross-promotion panel, the advert manager, the scene camera, the sound
// player and the game state. Each is a plain callback that its owner installs when it starts
// and clears when it goes away; an empty callback means "that part is not there" and the UI
// skips the step. Process-wide, like the UI manager itself.
#include "game/ui/UIStateTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace UISystem {

struct UIHooks {
    // Back-button order: true when that part consumed (or swallows) the press.
    std::function<bool()> isVideoAdShowing;
    std::function<bool()> crossPromoOnBack;
    std::function<bool()> storeOnBack;
    std::function<bool()> wheelOnBack;
    // Leaves the app (the back button on the start menu). Empty: the world is told to quit.
    std::function<void()> quitApp;

    // `SetState(store, ...)`: opens the store (overview when the category is empty).
    std::function<void(const std::string& category, const std::string& item)> showStore;
    // Deep link "horseDeco/<mode>": hands the mode name to the game state.
    std::function<void(const std::string& mode)> selectHorseDecoMode;
    // RevertState(true): the scene camera back to free mode, not instantly.
    std::function<void()> setCamFree;
    // The stable scene (where the care station and the paddock live) is the loaded game scene.
    // Empty: the scene manager's active scene is asked whether it is "MainScene".
    std::function<bool()> isStableSceneLoaded;
    // The application's launch URL (offered to the deep-link handler when the UI starts).
    std::function<std::string()> launchUrl;
    // After the first state request at start (remote settings: the game has loaded).
    std::function<void()> gameLoaded;
    // The button-click sound.
    std::function<void()> playButtonClick;

    static UIHooks& Get() {
        static UIHooks hooks;
        return hooks;
    }
    static void PlayButtonClick() {
        if (Get().playButtonClick) Get().playButtonClick();
    }
};

} // namespace UISystem
