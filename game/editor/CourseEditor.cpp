/*
 * Runs the course editor's screen: it turns button presses into calls on the editor session and
 * the command history, and shows their state in buttons and lamps. OpenEditor sets the course
 * choice and the scene state; when the screen is shown, Opened ties the session's tools to it and
 * opens the session. History and order mode events then lead back to UpdateStates, which works out
 * buttons and lamps. Saving runs through popups, from Save over AskForName and SaveNamed to
 * SaveScene, and may end in a ride. A mark on one command records which state was saved.
 */
#include "game/editor/CourseEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerFolder.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/core/services/IPlayerStorage.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courses/CourseSaveData.h"
#include "game/editor/EditorCameraHandler.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/EditorObjectSelectedMenu.h"
#include "game/editor/EditorObjectsList.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ObjectListTools.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/services/LocaFormat.h"
#include "game/services/LocaManager.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/TutorialStep.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

namespace Widgets = UISystem::UiWidgetAccess;
using UISystem::ClosePopupRetval;
using UISystem::PopupRetData;
using UISystem::PopupRetval;
using UISystem::PopupType;
using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;

namespace {

SceneObjectsTools* Tools() {
    EditorSession* s = EditorSession::instance;
    return s ? s->tools.get() : nullptr;
}

const CourseData* CurrentCourse() {
    return BasicSceneLogic::instance ? BasicSceneLogic::instance->CurrentCourseData() : nullptr;
}

} // namespace

void CourseEditor::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("editorObjectsList", editorObjectsList);
    a("selectedMenu", selectedMenu);
    a("switchToVerticalButton", switchToVerticalButton);
    a("switchToNormalButton", switchToNormalButton);
    a("saveButton", saveButton);
    a("playButton", playButton);
    a("orderButton", orderButton);
    a("UndoButton", UndoButton);
    a("RedoButton", RedoButton);
    a("isOrderedStateImage", isOrderedStateImage);
    a("isSavedStateImage", isSavedStateImage);
    a("isTimedStateImage", isTimedStateImage);
    a("validStateSprite", validStateSprite);
    a("invalidStateSprite", invalidStateSprite);
    a("spawnTutorial", spawnTutorial);
    a("orderTutorial", orderTutorial);
}

void CourseEditor::OnCreated() {
    UIGroup::OnCreated();
    // A later screen takes the place of an earlier one, which is why OnDestroyed clears the
    // pointer only if it still names this object.
    instance = this;
    ProvideLink<ICourseEditor>(world(), this);
}

void CourseEditor::OnDestroyed() {
    if (instance == this) instance = nullptr;
    WithdrawLink<ICourseEditor>(world(), this);
    // The callbacks capture this, so they are dropped before the object goes.
    m_subscriptions.Clear();
    m_orderMode = {};
}

bool CourseEditor::OpenEditor(const std::string& filePath, const std::string& legacyKey) {
    if (!BasicSceneLogic::instance) {
        engine::Log::Error("CourseEditor.OpenEditor: no parcours scene is loaded");
        return false;
    }
    CourseSelectionFlags::customMode = true;
    // Flags and file names are written before the scene state changes, so whatever that change
    // sets off already finds the new choice.
    CourseSelectionFlags::editorMode = true;
    CourseSaveData::SelectedCourseFilePath = filePath;
    CourseSaveData::SelectedWrongSaveKey = legacyKey.empty() ? filePath : legacyKey;
    // An empty path means a course without a name: play then asks for one first, and the name
    // popup offers the default header.
    CourseSaveData::SavedUserFileName = filePath.empty() ? std::string() : CourseData::FileNameOf(filePath);
    sessionStartedAt = BasicSceneLogic::instance->world().time().realtimeSinceStartup();
    BasicSceneLogic::SetSceneState(SceneState::editor);
    GameServices::Get<IObstacleCourse>(BasicSceneLogic::instance->world()).SetTestArea(true);
    return true;
}

int32_t CourseEditor::SessionSeconds(engine::World& world) {
    // A negative start means that no session is being timed.
    if (sessionStartedAt < 0.0) return 0;
    const double seconds = world.time().realtimeSinceStartup() - sessionStartedAt;
    // Cuts off fractions, so 75.9 gives 75. Values of 2.0e9 or more give 0, since they come near
    // the limit of int32_t, past which the cast is undefined.
    return seconds > 0.0 && seconds < 2.0e9 ? static_cast<int32_t>(seconds) : 0;
}

int32_t CourseEditor::EditingSeconds() {
    return SessionSeconds(world());
}

void CourseEditor::Click() {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
}

void CourseEditor::BindSession() {
    EditorSession* session = EditorSession::instance;
    SceneObjectsTools* tools = Tools();
    if (!session || !tools) return;
    // The rig's tools report to this screen's menu and list.
    if (EditorObjectSelectedMenu* menu = selectedMenu.get()) {
        tools->toolsUI = &menu->gameObject();
        menu->sceneTools = tools;
        menu->objectsListTools = session->placement;
        menu->listenerHandler = session->listenersBehaviour;
    }
    if (EditorObjectsList* list = editorObjectsList.get()) tools->objectsList = &list->gameObject();
    m_orderMode =
        session->onOrderModeChanged.Subscribe([this](bool ordering) { OnOrderModeChanged(ordering); });
    if (EditorCommands* history = EditorCommands::instance) {
        // The screen can open many times; without clearing first, each opening would add another
        // set of callbacks.
        m_subscriptions.Clear();
        auto after = [this] { UpdateUndoRedoButtons(); };
        m_subscriptions += history->OnCommandAddedCallback.Subscribe(after);
        m_subscriptions += history->OnUndoCommandCallback.Subscribe(after);
        m_subscriptions += history->OnRedoCommandCallback.Subscribe(after);
        m_subscriptions += history->OnBeforeCommandAddedCallback.Subscribe([this] {
            if (EditorCommands::CurrentCommandIndex() >= saveCommandIndex) ResetValidSaveCommand();
        });
    }
}

void CourseEditor::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                        const std::vector<std::string>& parameters) {
    // Read before the base call, which may change uiShow; Opened is to run on the step from hidden
    // to shown, not on a repeated show.
    const bool wasShown = uiShow;
    UIGroup::Show(show, newState, lastState, instant, parameters);
    if (show && !wasShown) Opened();
}

void CourseEditor::Opened() {
    EditorSession* session = EditorSession::instance;
    if (!session) {
        engine::Log::Error("CourseEditor: the loaded scene has no course editor");
        return;
    }
    // Bound before session->Open, so that what the tools report while opening already reaches this
    // screen's menu and list.
    BindSession();
    // The history is empty whenever a course comes into the editor; a mark left from an earlier
    // session points nowhere.
    if (EditorCommands::CommandCount() == 0) ResetValidSaveCommand();
    // A start set by OpenEditor or an earlier opening is kept, so coming back from a ride does not
    // begin the count anew.
    if (sessionStartedAt < 0.0) sessionStartedAt = time().realtimeSinceStartup();
    if (EditorObjectsList* list = editorObjectsList.get()) list->Init(SelectedLocationId());
    session->Open();
    if (!session->placedSpawnOnOpen()) showHint = false;
    OnOrderModeChanged(false);
    UpdateUndoRedoButtons();
    // Only noted here; OnFrame makes the selection on the next frame in which the screen is shown.
    m_selectPending = true;
}

void CourseEditor::OnAnimEvent(UISystem::UIAnimEventType type, bool instant) {
    UIGroup::OnAnimEvent(type, instant);
    // Waits until the screen is reported visible, and skips a late event for a screen hidden again
    // meanwhile.
    if (type != UISystem::UIAnimEventType::visible || !uiShow) return;
    if (showHint) {
        showHint = false;
        if (UISystem::TutorialStep* step = spawnTutorial.get())
            UISystem::TutorialManager::Offer(world(), step);
    }
}

void CourseEditor::OnFrame() {
    UIGroup::OnFrame();
    if (!uiShow) return;
    // The start point placed for a new course is selected once the screen is up.
    if (m_selectPending) {
        // One attempt is made; without a session, a start point or tools nothing is selected, and
        // it is not tried again until the next opening.
        m_selectPending = false;
        if (EditorSession* session = EditorSession::instance)
            if (SceneEditorObject* spawn = session->objectAutoSelect())
                if (SceneObjectsTools* tools = Tools()) tools->SelectSceneObj(spawn);
    }
    // The order hint once there is something to put in order.
    if (showHintOrder && m_wasShown != Widgets::IsInteractable(orderButton.get())) {
        // Keeps the last seen state of the button, so the hint is offered on the change from
        // disabled to enabled and not in every frame.
        m_wasShown = Widgets::IsInteractable(orderButton.get());
        if (m_wasShown)
            if (UISystem::TutorialStep* step = orderTutorial.get())
                UISystem::TutorialManager::Offer(world(), step);
    }
}

void CourseEditor::OnButton(const std::string& id) {
    UIGroup::OnButton(id);
    EditorSession* session = EditorSession::instance;
    EditorObjectSelectedMenu* menu = selectedMenu.get();
    if (id == "close") {
        OnBack();
    } else if (id == "setObstacleMode") {
        SetObstacleOrderMode(true, false);
        showHintOrder = false;
    } else if (id == "exitObstacleMode") {
        SetObstacleOrderMode(false, false);
    } else if (id == "save") {
        // Open claims are cancelled before the course is saved, as they are before play, undo and
        // redo act on it.
        if (session) session->CancelClaims();
        Save(false);
    } else if (id == "play") {
        if (session) session->CancelClaims();
        // Order mode is left before either branch, so the save or the ride starts from the normal
        // mode.
        SetObstacleOrderMode(false, false);
        // A course without a name is saved first and rides only if that succeeds; a named one
        // rides at once, without a save.
        if (CourseSaveData::SavedUserFileName.empty())
            Save(true);
        else
            InternalPlayScene();
    } else if (id == "delete_all") {
        UIManager::ShowPopup(PopupType::simpleRequest, LocaManager::GetString("EDITOR_DELETEALL_CONFIRM"),
                             [this](PopupRetval answer, const PopupRetData&) {
                                 if (answer == PopupRetval::yes) DeleteAllConfirmCallback();
                                 return ClosePopupRetval::std;
                             });
    } else if (id == "undo") {
        if (session) session->CancelClaims();
        EditorCommands::Undo();
    } else if (id == "redo") {
        if (session) session->CancelClaims();
        EditorCommands::Redo();
    } else if (id == "camLeft" || id == "camRight") {
        RotateCam(id == "camRight");
    } else if (menu && id == "move") {
        menu->OnMoveClicked();
    } else if (menu && id == "rotate") {
        menu->OnRotateClicked();
    } else if (menu && id == "delete") {
        menu->OnDeleteClicked();
    } else if (menu && id == "deselect") {
        menu->OnDeselectClicked();
    }
}

bool CourseEditor::OnBack() {
    if (!uiShow) return false;
    UIManager::ShowPopup(PopupType::simpleRequest, LocaManager::GetString("EDITOR_RETURN_CONFIRM"),
                         [this](PopupRetval answer, const PopupRetData&) {
                             if (answer != PopupRetval::yes) return ClosePopupRetval::std;
                             // The mark and the start time are dropped only on yes; after any
                             // other answer the editor goes on unchanged.
                             ResetValidSaveCommand();
                             sessionStartedAt = -1.0;
                             UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
                             return ClosePopupRetval::std;
                         });
    // Returned as soon as the question is up, before it is answered; the leaving itself happens in
    // the callback.
    return true;
}

void CourseEditor::RotateCam(bool right) {
    if (EditorSession* session = EditorSession::instance)
        if (EditorCameraHandler* cam = session->camHandler.get()) cam->Rotate(right);
}

void CourseEditor::SetObstacleOrderMode(bool set, bool force) {
    SceneObjectsTools* tools = Tools();
    // A request for the mode that is already on ends here, without a click sound; force lets it
    // through.
    if (!tools || (tools->IsOrderingObstacles() == set && !force)) return;
    if (EditorSession* session = EditorSession::instance) session->SetObstacleOrderMode(set, force);
    Click();
}

void CourseEditor::OnOrderModeChanged(bool ordering) {
    if (engine::GameObject* b = switchToNormalButton.get()) b->SetActive(ordering);
    if (engine::GameObject* b = switchToVerticalButton.get()) b->SetActive(!ordering);
    if (EditorObjectsList* list = editorObjectsList.get()) {
        if (ordering)
            list->Close();
        else
            list->Open();
    }
    UpdateStates();
}

void CourseEditor::DeleteAllConfirmCallback() {
    if (EditorSession* session = EditorSession::instance) session->DeleteAllConfirmed();
    UpdateStates();
}

// Runs after each added, undone or redone command, and refreshes the lamps as well because the
// current command may carry the save mark.
void CourseEditor::UpdateUndoRedoButtons() {
    Widgets::SetInteractable(UndoButton.get(), EditorCommands::CanUndo());
    Widgets::SetInteractable(RedoButton.get(), EditorCommands::CanRedo());
    UpdateStates();
}

void CourseEditor::SetLight(engine::GameObject* light, bool on) {
    if (!light) return;
    Widgets::SetSprite(light, on ? validStateSprite : invalidStateSprite);
}

void CourseEditor::UpdateStates() {
    const SceneObjectsTools* tools = Tools();
    const int count = static_cast<int>(SceneObjectsTools::PlacedObjects().size());
    const bool spawn = tools && tools->HasPlayerSpawn();
    // Saving needs a start point; riding and ordering also need more than one placed object.
    Widgets::SetInteractable(saveButton.get(), spawn);
    Widgets::SetInteractable(playButton.get(), spawn && count > 1);
    Widgets::SetInteractable(orderButton.get(), spawn && count > 1);
    Widgets::SetInteractable(switchToVerticalButton.get(), spawn && count > 1);
    // With five placed objects the lamp lights when the last ordered number is 4, as 4 + 1 = 5;
    // add another object and 6 no longer matches.
    m_ordered = spawn && count > 1 && tools && count == tools->LastOrderedObstacle() + 1;
    const CourseData* course = CurrentCourse();
    // While a command is current, its own mark decides. With none, the course counts as saved
    // unless some command holds the mark: save after the second change, undo both, and the lamp
    // goes out.
    const Command* current = EditorCommands::GetCurrentCommand();
    if (current)
        m_saved = current->IsValidSaveState;
    else
        m_saved = course && !validSaveCommand;
    // The time lamp needs a target of 0 or more and goes out with the first change after a save.
    m_timed = course && course->CompletionTimeTarget() >= 0 && (!current || current->IsValidSaveState);
    SetLight(isOrderedStateImage.get(), m_ordered);
    SetLight(isSavedStateImage.get(), m_saved);
    SetLight(isTimedStateImage.get(), m_timed);
}

void CourseEditor::SetValidSaveCommand() {
    // The old mark is taken off first, so two commands in the history do not both count as the
    // saved state.
    ResetValidSaveCommand();
    saveCommandIndex = EditorCommands::CurrentCommandIndex();
    // With an empty history there is no command to mark, and UpdateStates then takes the course as
    // saved.
    validSaveCommand = EditorCommands::GetCurrentCommand();
    if (validSaveCommand) validSaveCommand->IsValidSaveState = true;
    UpdateStates();
}

void CourseEditor::ResetValidSaveCommand() {
    // The history may have dropped the command since; only one still in it is touched.
    if (validSaveCommand && EditorCommands::Holds(validSaveCommand))
        validSaveCommand->IsValidSaveState = false;
    // Forgotten even when the history no longer holds it, so no stale pointer is kept.
    validSaveCommand = nullptr;
    saveCommandIndex = -1;
}

void CourseEditor::Save(bool rideAfter) {
    // Kept in a field because the popups may be answered after this call has returned.
    rideAfterSave = rideAfter;
    const CourseData* course = CurrentCourse();
    // A course with a time target asks before it goes on; a target below zero counts as none, and
    // the name is asked for directly.
    if (course && course->CompletionTimeTarget() >= 0) {
        UIManager::ShowPopup(PopupType::simpleRequest, LocaManager::GetString("WARNING_OVERWRITE_FILE"),
                             [this](PopupRetval answer, const PopupRetData&) {
                                 if (answer == PopupRetval::yes) AskForName();
                                 return ClosePopupRetval::std;
                             });
        return;
    }
    AskForName();
}

void CourseEditor::AskForName() {
    // A course that already has a name offers it again, so saving it keeps it one course.
    const std::string start = CourseSaveData::SavedUserFileName.empty()
                                  ? LocaManager::GetString("HEADER_FILE_NAME")
                                  : CourseSaveData::SavedUserFileName;
    UIManager::ShowPopup(PopupType::textRequest, std::vector<std::string>{"\u270e", start},
                         [this](PopupRetval answer, const PopupRetData& data) {
                             if (answer == PopupRetval::yes) SaveNamed(data.valString);
                             return ClosePopupRetval::std;
                         });
}

std::string CourseEditor::NameRefusalText(CourseNameProblem problem) {
    std::string text;
    // The text is looked up by the problem's name; a problem without its own text gets the general
    // file error.
    if (LocaManager::TryGetString(std::string("EDITORNAME_") + CourseNameProblemName(problem), text))
        return text;
    return LocaManager::GetString("EDITORSAVERESULT_FILEERROR");
}

void CourseEditor::ShowSaveError(const std::string& name, const std::string& reason) {
    UIManager::ShowPopup(PopupType::simpleText,
                         FormatLocaText(LocaManager::GetString("SAVE_ERROR"), {name, reason}), {});
}

void CourseEditor::SaveNamed(const std::string& name) {
    // The name is checked before a path is built from it.
    if (const CourseNameProblem problem = CheckUserCourseName(name); problem != CourseNameProblem::none) {
        engine::Log::Warning(std::string("CourseEditor: course name refused (") +
                             CourseNameProblemName(problem) + ")");
        ShowSaveError(name, NameRefusalText(problem));
        return;
    }
    // Another course of that name is replaced only when the player says so.
    const std::string folder = GameServices::Get<IPlayerStorage>(world()).CoursesFolder();
    const std::string path = UserCoursePath(folder, LocationFolder(SelectedLocationId()), name);
    const CourseData* course = CurrentCourse();
    // Saving a course back to its own path asks nothing. A name whose file belongs to another
    // course asks, and so does any existing file when no course is loaded.
    if (!folder.empty() && engine::PlayerFolder::FileExists(path) &&
        (!course || course->FilePath() != path)) {
        engine::Log::Info("CourseEditor: asked before replacing the course " + name);
        // The name is copied into the callback, since the argument may be gone when the answer
        // comes.
        UIManager::ShowPopup(PopupType::simpleRequest, LocaManager::GetString("WARNING_OVERWRITE_FILE"),
                             [this, name](PopupRetval answer, const PopupRetData&) {
                                 if (answer == PopupRetval::yes && SaveScene(name) == SaveResult::SUCCESS &&
                                     rideAfterSave)
                                     InternalPlayScene();
                                 return ClosePopupRetval::std;
                             });
        return;
    }
    if (SaveScene(name) == SaveResult::SUCCESS && rideAfterSave) InternalPlayScene();
}

// Reports its own failures in a popup, so callers only need to act on success.
SaveResult CourseEditor::SaveScene(const std::string& fileName) {
    EditorSession* session = EditorSession::instance;
    if (session)
        if (InputListenersBehaviour* router = session->listenersBehaviour.get())
            router->CancelLocker(session->placement.get());
    const SceneObjectsTools* tools = Tools();
    const SaveResult result =
        BasicSceneLogic::SaveNewCourse(fileName, -1, tools ? tools->LastOrderedObstacle() : -1);
    if (result != SaveResult::SUCCESS) {
        engine::Log::Info(std::string("CourseEditor: not saved (") + SaveResultName(result) + ")");
        ShowSaveError(fileName,
                      LocaManager::GetString(std::string("EDITORSAVERESULT_") + SaveResultName(result)));
        return result;
    }
    GameServices::Get<ISoundPlayer>(world()).Play("star1");
    // Marked after the course was saved, so that a failed save leaves the earlier mark in place.
    SetValidSaveCommand();
    return result;
}

void CourseEditor::InternalPlayScene() {
    if (EditorSession* session = EditorSession::instance) session->CancelClaims();
    UIManager::SetState(UIStateID::riding, UIStateStyle::standard);
    BasicSceneLogic::SetSceneState(SceneState::riding);
    IObstacleCourse& course = GameServices::Get<IObstacleCourse>(world());
    // The player is deleted, and the test area that OpenEditor turned on is turned off again for
    // the ride.
    course.DeletePlayer();
    course.SetTestArea(false);
    // The riding camera looks at the course as the course list does until the ride begins.
    BasicSceneLogic::ShowCourseSelectionCamera();
}
