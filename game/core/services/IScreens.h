#pragma once
// Small seams the UI framework and the scene flow have to screens and scene parts that are built
// elsewhere, one interface per Part that provides it. Each has a default in the world's services
// that does nothing (and says so once in the log) until its Part provides the real one.
#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
}

// The cross-promotion panel: it takes the back press while it is open.
class ICrossPromo {
public:
    virtual ~ICrossPromo() = default;
    virtual bool OnBack() = 0;
};

// The stable scene (care station, paddock): whether it is the loaded game scene. The default
// asks the scene manager whether "MainScene" is active.
class IStableScene {
public:
    virtual ~IStableScene() = default;
    virtual bool IsStableSceneLoaded() const = 0;
};

// The horse decoration screens: a deep link chooses their mode by name (coiffe, deco, all, undef).
class IHorseDecoScreens {
public:
    virtual ~IHorseDecoScreens() = default;
    virtual void SelectMode(std::string_view mode) = 0;
};

// Remote settings: told once the game has loaded (after the first UI state request).
class IRemoteSettings {
public:
    virtual ~IRemoteSettings() = default;
    virtual void OnGameLoaded() = 0;
};

// The course editor's command history: cleared when the course is torn down.
class IEditorHistory {
public:
    virtual ~IEditorHistory() = default;
    virtual void Clear() = 0;
};

// The course editor screen: how long the player has been building the course being saved (the
// analytics event of a new course says so). The default, without an editor, says 0.
class ICourseEditor {
public:
    virtual ~ICourseEditor() = default;
    virtual int32_t EditingSeconds() = 0;
};

// The tutorial: a scene about to change its objects gives back what the overlay borrowed from it.
class ITutorial {
public:
    virtual ~ITutorial() = default;
    virtual void RestoreOverlay() = 0;
};

// The in-game bar above every in-game screen: its reduced look while the stable's care game runs.
// The bar offers itself while it lives; the default, without a bar, does nothing.
class IIngameBar {
public:
    virtual ~IIngameBar() = default;
    virtual void SetReducedMode(bool reduced) = 0;
};

// The parcours scene: the view the player camera takes when the parcours starts (the course
// selection's camera animation). The parcours scene logic offers itself from its creation (before
// it puts the game state into `parcours`); the default has no view and the camera keeps its own.
class IParcoursScene {
public:
    virtual ~IParcoursScene() = default;
    virtual engine::GameObject* CourseSelectionCameraAnimation() const = 0;
};
