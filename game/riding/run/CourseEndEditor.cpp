/*
 * Runs the screen after a test ride in the course editor, where the player sets a time limit and
 * saves the course. Show offers the ride's rounded time, and each edit passes through
 * OnInputChanged, which parses the text and updates the icon and confirm button. Confirming saves
 * first and leaves only on success. Retry and edit remove the horse and switch the scene state,
 * while back goes to the course selection without saving.
 */
#include "game/riding/run/CourseEndEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/IObstacleCourse.h"
#include "game/core/services/IScreens.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courses/CourseSaveData.h"
#include "game/riding/run/RidingUI.h"
#include "game/riding/run/Stopwatch.h"
#include "game/services/LocaFormat.h"
#include "game/services/LocaManager.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Widgets = UISystem::UiWidgetAccess;
using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;

void CourseEndEditor::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("confirmButton", confirmButton);
    a("inputField", inputField);
    a("timeLimitMessageText", timeLimitMessageText);
    a("statusIcon", statusIcon);
    a("spriteOK", spriteOK);
    a("spriteError", spriteError);
}

void CourseEndEditor::OnCreated() {
    UIGroup::OnCreated();
    instance = this;
    // The listener captures this, so its handle is kept in m_input and reset in OnDestroyed.
    m_input = Widgets::AddValueChangedListener(inputField.get(),
                                               [this](const std::string& t) { OnInputChanged(t); });
}

void CourseEndEditor::OnDestroyed() {
    if (instance == this) instance = nullptr;
    m_input = {};
}

// Accepts digits with spaces around them and turns everything else into 0: " 45 " gives 45, while
// "12a", "-3", "+5" and an empty text give 0.
int32_t CourseEndEditor::ParseSeconds(const std::string& text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return 0;
    const size_t end = text.find_last_not_of(' ') + 1;
    int32_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    if (*first == '+' || *first == '-') return 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // Stopping before the end means foreign characters, as in "12a". A number too large for 32
    // bits sets the error code and also ends as 0.
    if (ec != std::errc() || ptr != last || value < 0) return 0;
    return value;
}

// Rounds up so that the limit is not below the time ridden: 61.2 becomes 62 and 61.0 stays 61.
int32_t CourseEndEditor::RoundUpSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
    const double up = std::ceil(seconds);
    // Tested before the cast, because converting a double outside the integer's range is
    // undefined.
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(up);
}

void CourseEndEditor::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                           const std::vector<std::string>& parameters) {
    const bool wasShown = uiShow;
    UIGroup::Show(show, newState, lastState, instant, parameters);
    // A repeated Show while the screen is up must not overwrite what the player has typed.
    if (!show || wasShown) return;
    // A placeholder until the offered text is parsed at the end of this method.
    enteredTime = -2;
    baseTargetTime = RoundUpSeconds(Stopwatch::ElapsedTime());
    Widgets::SetText(timeLimitMessageText.get(), FormatLocaText(LocaManager::GetString("TIMELIMIT_INPUT"),
                                                                {std::to_string(baseTargetTime)}));
    // The ride's own time is offered, so a child who cannot type yet can confirm at once.
    Widgets::SetInputText(inputField.get(), std::to_string(baseTargetTime));
    // Called directly, so the time and button are right whether or not setting the text notifies
    // the listener.
    OnInputChanged(Widgets::GetInputText(inputField.get()));
}

void CourseEndEditor::OnInputChanged(const std::string& text) {
    enteredTime = ParseSeconds(text);
    UpdateStatus();
}

void CourseEndEditor::UpdateStatus() {
    const bool ok = confirmAllowed();
    Widgets::SetSprite(statusIcon.get(), ok ? spriteOK : spriteError);
    Widgets::SetInteractable(confirmButton.get(), ok);
}

void CourseEndEditor::OnButton(const std::string& id) {
    UIGroup::OnButton(id);
    if (id == "confirm")
        OnBtnConfirm();
    else if (id == "retry")
        OnBtnRetry();
    else if (id == "edit")
        OnBtnEdit();
    else if (id == "back")
        OnBack();
}

void CourseEndEditor::OnBtnConfirm() {
    // The same check that drives the button is repeated here, since the handler can also be
    // reached by id.
    if (!uiShow || !confirmAllowed()) return;
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    const CourseData* course = scene ? scene->CurrentCourseData() : nullptr;
    // Stays -1 when there is no current course.
    const int32_t lastOrdered = course ? course->LastOrderedObstacleIndex() : -1;
    const SaveResult result = BasicSceneLogic::SaveCurrentCourse(enteredTime, lastOrdered);
    if (result != SaveResult::SUCCESS) {
        // Said, not swallowed: the child stays here and can go back to the editor to mend it.
        engine::Log::Warning(std::string("CourseEndEditor: the course was not saved (") +
                             SaveResultName(result) + ")");
        UIManager::ShowPopup(UISystem::PopupType::simpleText,
                             FormatLocaText(LocaManager::GetString("SAVE_ERROR"),
                                            {CourseSaveData::SavedUserFileName,
                                             LocaManager::GetString(std::string("EDITORSAVERESULT_") +
                                                                    SaveResultName(result))}),
                             {});
        // Nothing has been torn down yet, so the screen stays usable with the entered time.
        return;
    }
    // Reported after the save succeeded, so failed attempts are not counted as created courses.
    GameServices::Get<IEventTracker>(world()).OnEvent(
        "courseCreated",
        {{"time", std::to_string(GameServices::Get<ICourseEditor>(world()).EditingSeconds())},
         {"location", SelectedLocationId()}});
    ToCourseSelection();
}

void CourseEndEditor::OnBtnRetry() {
    // The old horse goes before the riding state is entered again.
    GameServices::Get<IObstacleCourse>(world()).DeletePlayer();
    BasicSceneLogic::SetSceneState(SceneState::riding);
}

void CourseEndEditor::OnBtnEdit() {
    GameServices::Get<IObstacleCourse>(world()).DeletePlayer();
    BasicSceneLogic::SetSceneState(SceneState::editor);
}

bool CourseEndEditor::OnBack() {
    // A back press while hidden is reported as not handled.
    if (!uiShow) return false;
    ToCourseSelection();
    return true;
}

// Shared by a successful save and by back; removes the horse, then switches the camera and the UI
// state.
void CourseEndEditor::ToCourseSelection() {
    GameServices::Get<IObstacleCourse>(world()).DeletePlayer();
    RidingUI::ShowCourseSelectionCamera();
    UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
}
