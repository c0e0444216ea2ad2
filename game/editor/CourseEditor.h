#pragma once
// CourseEditor: the editor screen a child builds a course on: the strip of obstacles to drag in,
// the menu beside the selected obstacle, the jump-order switch, save, test ride, remove all, undo
// and redo, camera turns, and three lights that say whether the course is in order, saved and
// timed. Saving asks for a name (and before replacing a timed course or another course of that
// name), refuses names that cannot be a file name with the reason, and says why a course cannot
// be saved. A test ride saves first when the course has no name yet.
//
// The UI group of the state `courseEditor`, on the UI root; it drives the editor rig of the
// loaded parcours scene (EditorSession) while it is shown. Published as `instance`.
//
// Entering the editor from anywhere (the course list's new-course card, its edit button, the
// scenarios) goes through OpenEditor: one call that selects the course and switches the scene.
#include "engine/core/Event.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/IScreens.h"
#include "game/courses/CourseData.h"
#include "game/ui/UIGroup.h"

#include <string>

namespace engine {
class World;
}
class Command;
class EditorObjectAsset;
class EditorObjectSelectedMenu;
class EditorObjectsList;
class EditorSession;
class SceneEditorObject;
namespace UISystem {
class TutorialStep;
}

class CourseEditor : public UISystem::UIGroup, public ICourseEditor {
public:
    static inline CourseEditor* instance = nullptr;
    // The command after which the course was last saved (process-wide, as the history is).
    static inline Command* validSaveCommand = nullptr;
    // When the editor was opened on the current course (real seconds; below 0 when it is not).
    static inline double sessionStartedAt = -1.0;

    engine::Ref<EditorObjectsList> editorObjectsList;
    engine::Ref<EditorObjectSelectedMenu> selectedMenu;
    engine::Ref<engine::GameObject> switchToVerticalButton, switchToNormalButton;
    engine::Ref<engine::GameObject> saveButton, playButton, orderButton, UndoButton, RedoButton;
    engine::Ref<engine::GameObject> isOrderedStateImage, isSavedStateImage, isTimedStateImage;
    std::string validStateSprite = "check_mark";
    std::string invalidStateSprite = "cross_mark";
    // First-time hints: where the start point is and how obstacles come in (a chain), and the jump
    // order once there is something to order.
    engine::Ref<UISystem::TutorialStep> spawnTutorial;
    engine::Ref<UISystem::TutorialStep> orderTutorial;
    engine::Vec3 spawnPosition{-10.0f, 0.0f, -10.0f};

    int saveCommandIndex = -1;
    bool rideAfterSave = false;
    bool showHint = true;
    bool showHintOrder = true;

    void VisitFields(engine::FieldArchive& a) override;

    // Opens the editor on a course of the player's at the loaded location (`filePath` and its
    // legacy statistics key), or on a new course when `filePath` is empty. The parcours scene of
    // the location must be loaded. False (logged) when there is no parcours scene.
    static bool OpenEditor(const std::string& filePath = {}, const std::string& legacyKey = {});

    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    using UIGroup::OnAnimEvent;
    void OnAnimEvent(UISystem::UIAnimEventType type, bool instant) override;
    void OnButton(const std::string& id) override;
    bool OnBack() override;

    void Save(bool rideAfter);
    // Saves the placed objects under `fileName`; shows why when it fails. The result is returned.
    SaveResult SaveScene(const std::string& fileName);
    void InternalPlayScene();
    void SetObstacleOrderMode(bool set, bool force);
    void DeleteAllConfirmCallback();
    void RotateCam(bool right);
    void UpdateStates();
    void SetValidSaveCommand();
    void ResetValidSaveCommand();

    // What the three lights show now (tests and scenarios read them).
    bool orderedLight() const { return m_ordered; }
    bool savedLight() const { return m_saved; }
    bool timedLight() const { return m_timed; }
    // Whole seconds since the editor was opened on this course (for the "course created" event).
    static int32_t SessionSeconds(engine::World& world);
    // The same, as the world's course editor service (offered while the screen lives).
    int32_t EditingSeconds() override;
    // The text shown as the reason a name is refused.
    static std::string NameRefusalText(CourseNameProblem problem);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void Opened();
    void BindSession();
    void UpdateUndoRedoButtons();
    void AskForName();
    void SaveNamed(const std::string& name);
    void ShowSaveError(const std::string& name, const std::string& reason);
    void OnOrderModeChanged(bool ordering);
    void SetLight(engine::GameObject* light, bool on);
    void Click();

    bool m_ordered = false, m_saved = false, m_timed = false;
    bool m_wasShown = false;
    bool m_selectPending = false;
    engine::SubscriptionSet m_subscriptions;
    engine::Subscription m_orderMode;
};
