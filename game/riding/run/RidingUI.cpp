/*
 * Runs one ride from the moment the riding screen appears to the change to the next screen. Show
 * prepares the record, the booster badges and the clock; the animator's visible event starts the
 * ride, and the Countdown routine frees the horse and starts the clock. The ride ends through
 * CourseEnd, the time limit in OnAfterFrame, OnBack or AbandonRide. These overlap with routines
 * that may still be waiting, so m_run numbers the rides and a routine gives up once its number is
 * out of date. Boosters are only remembered at the start and are spent when a ride ends with a
 * result.
 */
#include "game/riding/run/RidingUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/cameras/CamOptions.h"
#include "game/cameras/CameraAnimation.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courses/CourseSaveData.h"
#include "game/inventory/Inventory.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/BoosterIndicator.h"
#include "game/riding/run/CourseErrors.h"
#include "game/riding/run/RidingButton.h"
#include "game/riding/run/RunScoring.h"
#include "game/riding/run/Stopwatch.h"
#include "game/riding/run/UICountdown.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/SceneSpecificData.h"
#include "game/ui/UIGroupAnimator.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

using UISystem::UIManager;
using UISystem::UIStateID;
using UISystem::UIStateStyle;

namespace {

// Real seconds between the course-end signal and the forced braking, and then between the braking
// and the next step: 2.5 s together unless a tap skips them.
constexpr float kBrakeWait = 0.5f;
constexpr float kStopWait = 2.0f;
// The course-end animation normally ends by itself; a rig that never reports the end must not
// hold the result screen back for ever.
constexpr double kCourseEndAnimationLimit = 30.0;

// Null without a manager, without a horse, or when the manager's controller is of another type.
PlayerController* Horse() {
    ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    return manager ? dynamic_cast<PlayerController*>(manager->playerController.get()) : nullptr;
}

const CourseData* CurrentCourse() {
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    return scene ? scene->CurrentCourseData() : nullptr;
}

// Maps a category to its place in activeBoosterIndicators. Values 1 and 2 keep their own slot;
// anything else falls into slot 0, so the index stays within 0 to 2.
size_t CategorySlot(Item::Category category) {
    const int index = static_cast<int>(category);
    return index > 0 && index < 3 ? static_cast<size_t>(index) : 0;
}

} // namespace

RidingUI::RidingUI() {
    onBackPrio = -1;
}

void RidingUI::VisitFields(engine::FieldArchive& a) {
    UIGroup::VisitFields(a);
    a("courseErrors", courseErrors);
    a("stopWatch", stopWatch);
    a("countdowner", countdowner);
    a("boosterIndicators", boosterIndicators);
    a("secondsBeforeGameStart", secondsBeforeGameStart);
    a("countDownSeconds", countDownSeconds);
    a("courseRecordText", courseRecordText);
    a("courseRecordLabel", courseRecordLabel);
    a("controlsHint", controlsHint);
    a("controlsHintSeconds", controlsHintSeconds);
}

void RidingUI::OnCreated() {
    instance = this;
    UIGroup::OnCreated();
}

void RidingUI::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

Controller* RidingUI::InputController() {
    return GetComponent<Controller>();
}

void RidingUI::SetFull(bool full) {
    m_full = full;
    // An animator without this parameter is left alone; m_full still records the wish.
    if (UISystem::UIGroupAnimator* a = Animator(); a && a->HasParameter("full")) a->SetBool("full", full);
}

void RidingUI::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                    const std::vector<std::string>& parameters) {
    // Read before the base class handles the call, so it tells a real appearance from a repeated
    // Show on a visible screen. Only a real one prepares a new ride; a repeated one must not reset
    // the clock or the badges under a running horse.
    const bool wasHidden = !uiShow && !uiActive;
    UIGroup::Show(show, newState, lastState, instant, parameters);
    if (!show) {
        // Dropped first, so a late signal from the obstacle manager cannot start the end sequence
        // of a screen that is leaving.
        m_courseEnd = {};
        // Another screen took over while the horse was still running (a restart, a new course):
        // the run is abandoned, so its clock stops and its horse leaves the track.
        if (m_rideRunning) AbandonRide();
        return;
    }
    if (!wasHidden) return;
    m_started = false;
    bool hasRecord = false;
    if (engine::Text* record = courseRecordText.get()) {
        record->SetText("");
        if (const CourseData* course = CurrentCourse()) {
            const CourseUserStats stats = CourseSaveData::GetCourseUserStats(course->FilePath(), "");
            // A stored time of 0 means no record: the text stays empty and its label is hidden.
            hasRecord = stats.recordTime > 0.0f;
            if (hasRecord) record->SetText(RunScoring::FormatSeconds(stats.recordTime));
        }
    }
    if (engine::GameObject* label = courseRecordLabel.get()) label->SetActive(hasRecord);
    activeBoosterIndicators = {};
    SetFull(false);
    const std::vector<Item::Type>& active = Inventory::GetActiveBonuses();
    for (auto& ref : boosterIndicators) {
        BoosterIndicator* indicator = ref.get();
        if (!indicator) continue;
        bool shown = false;
        for (Item::Type type : active)
            if (type == indicator->type) {
                const Item& item = Inventory::GetItem(type);
                // The slot lets CheckObstacleError and OnBonusTimeActive find the badge by
                // category without searching the list again.
                activeBoosterIndicators[CategorySlot(item.category())] = ref;
                indicator->Show(true, item.value());
                shown = true;
                break;
            }
        if (!shown) indicator->Show(false, 0);
    }
    // The number of faults that CheckObstacleError will forgive in this ride.
    boosterErrorsLeft = Inventory::GetBonus(Item::Category::boosterObstacle);
    if (Stopwatch* watch = stopWatch.get()) watch->Init();
}

void RidingUI::OnAnimEvent(UISystem::UIAnimEventType type, bool instant) {
    UIGroup::OnAnimEvent(type, instant);
    // The event may come again while the screen stays up; m_started, cleared by Show on a new
    // appearance, lets only the first one start a ride.
    if (type == UISystem::UIAnimEventType::visible && uiShow && !m_started) StartRide();
}

void RidingUI::StartRide() {
    m_started = true;
    m_counting = true;
    // The new number makes routines of earlier rides stop at their next check. The copy is handed
    // to the routines of this ride.
    const uint32_t run = ++m_run;
    SceneSpecificData::PlayMusic(false, true);
    // Remembered, not spent: a ride left without a result (back, restart, quitting) keeps them.
    m_rideBoosters = Inventory::GetActiveBonuses();
    ShowRidingControls(true);
    ShowControlsHintOnce(run);
    ObstacleCourseManager::SpawnPlayer(true);
    PlayerController* horse = Horse();
    if (horse) {
        horse->DisableControlOverride();
        horse->Initialize(InputController(), BasicSceneLogic::instance
                                                 ? BasicSceneLogic::instance->SceneSpecificHoofParticles()
                                                 : nullptr);
        // The horse is on the track but must not move yet; Countdown enables it when the ride
        // begins.
        horse->SetEnabled(false);
        if (Controller* input = InputController()) input->ResetBrakeInputsCount();
        if (PlayerCamera* camera = PlayerCamera::Instance) {
            camera->UpdateFromController(false, false, 0.0f, 0.0f, 0.0f, true);
            camera->SetControlOptions(horse->CamOptions.get(), nullptr);
        }
    } else {
        engine::Log::Error("PlayerController is missing");
    }
    m_bonusTime = {};
    if (countdowner) {
        m_countdownRoutine = StartRoutine(Countdown(run));
    } else if (horse) {
        horse->SetEnabled(true);
    }
    if (CourseErrors* errors = courseErrors.get()) errors->Reset();
    if (ObstacleCourseManager* manager = ObstacleCourseManager::instance) {
        manager->SetEnabled(true);
        m_courseEnd =
            ObstacleCourseManager::StartCourseEndAnimation.Subscribe([this] { StartCourseEndAnimation(); });
    }
}

// True while the ride has not been replaced or left and its horse still exists. After a true
// result Horse() may be used without a null check, but only until the next co_await, since the
// horse can be deleted while a routine waits.
bool RidingUI::RunStillCurrent(uint32_t run) const {
    return run == m_run && ObstacleCourseManager::instance && Horse();
}

engine::Routine RidingUI::Countdown(uint32_t run) {
    stopCountdown = false;
    co_await engine::WaitRealSeconds(secondsBeforeGameStart);
    // Checked after each wait: leaving the screen sets the flag, and a newer ride changes the
    // number.
    if (stopCountdown || run != m_run) co_return;
    UICountdown* widget = countdowner.get();
    // In the editor the ride starts right after the first wait, without counting down.
    if (CourseSelectionFlags::editorMode || !widget) {
        if (widget) widget->gameObject().SetActive(true);
        GameServices::Get<ISoundPlayer>(world()).Play("ridingStart");
        SetFull(true);
    } else {
        widget->StartCountdown(countDownSeconds);
        co_await engine::WaitUntil([this, run] {
            UICountdown* w = countdowner.get();
            // A widget that has gone also ends the wait, otherwise the ride would hang before its
            // start.
            return stopCountdown || run != m_run || !w || w->countdownFinished;
        });
        if (stopCountdown || run != m_run) co_return;
        GameServices::Get<ISoundPlayer>(world()).Play("ridingStart");
        SetFull(true);
        for (auto& ref : boosterIndicators)
            if (BoosterIndicator* indicator = ref.get()) indicator->OnRidingStart();
    }
    if (!RunStillCurrent(run)) co_return;
    Horse()->SetEnabled(true);
    m_counting = false;
    m_rideRunning = true;
    if (Stopwatch* watch = stopWatch.get()) {
        // The clock receives the seconds of the time booster and reports what is left of them
        // through onBoosterActive.
        watch->StartTime(static_cast<float>(Inventory::GetBonus(Item::Category::boosterTime)));
        m_bonusTime = watch->onBoosterActive.Subscribe([this](float left) { OnBonusTimeActive(left); });
    }
}

void RidingUI::OnBonusTimeActive(float left) {
    // Called with the booster's remaining seconds, which run on below zero. The count is rounded
    // up and stops at 0: 2.3 shows 3, 0.4 shows 1 and -0.2 shows 0. Once the value is further
    // below zero than the badge's animation delay, the badge is marked as used up and the
    // subscription ends.
    BoosterIndicator* indicator = activeBoosterIndicators[CategorySlot(Item::Category::boosterTime)].get();
    // The badge counts the frozen seconds down, so the child sees why the clock stands still.
    if (indicator && !indicator->depleted())
        indicator->SetCount(static_cast<int32_t>(std::ceil(std::max(left, 0.0f))));
    if (indicator && left < -indicator->animationDelay) {
        indicator->Activate(true, 0);
        m_bonusTime = {};
    }
}

// Asks for forgiveness and spends it in the same call. With 2 left, the first fault returns true
// and leaves 1, the second returns true and marks the badge as used up, and the third returns
// false, so CourseErrors counts it.
bool RidingUI::CheckObstacleError() {
    RidingUI* self = instance;
    if (!self || self->boosterErrorsLeft <= 0) return false;
    --self->boosterErrorsLeft;
    if (BoosterIndicator* indicator =
            self->activeBoosterIndicators[CategorySlot(Item::Category::boosterObstacle)].get())
        indicator->Activate(self->boosterErrorsLeft <= 0, self->boosterErrorsLeft);
    return true;
}

void RidingUI::StartCourseEndAnimation() {
    SetFull(false);
    // Nothing is left to steer: the controls go at once and the words of the result come.
    ShowRidingControls(false);
    Celebrate();
    m_courseEndRoutine = StartRoutine(CourseEnd(m_run));
}

// Points are tested before stars, so a ride without error points is a clear round whatever its
// stars.
std::string RidingUI::CelebrationTextId(int32_t errorPoints, int32_t stars) {
    if (errorPoints <= 0) return "RIDING_CLEAR_ROUND";
    if (stars >= 3) return "RIDING_END_GREAT";
    if (stars == 2) return "RIDING_END_GOOD";
    return "RIDING_END_FINISHED";
}

void RidingUI::Celebrate() {
    const CourseErrors* errors = courseErrors.get();
    const CourseData* course = CurrentCourse();
    const int32_t assets =
        course && course->CourseAssets() ? static_cast<int32_t>(course->CourseAssets()->size()) : 0;
    // Cut down to a whole number: a total of 0.5 would count as 0 here and be praised as a clear
    // round.
    const int32_t points = errors ? static_cast<int32_t>(errors->TotalErrors()) : 0;
    const int32_t stars =
        errors ? RunScoring::Stars(errors->TotalErrors(), errors->ObstaclePiecesDropped, assets) : 3;
    if (UICountdown* widget = countdowner.get())
        widget->ShowMessage(LocaManager::GetString(CelebrationTextId(points, stars)), 2.0f);
}

void RidingUI::ShowControlsHintOnce(uint32_t run) {
    engine::GameObject* hint = controlsHint.get();
    if (!hint) return;
    // The game's own store is preferred, and the world's service stands in when no Game exists.
    // With neither, the hint stays hidden because it could not be remembered as shown.
    engine::KeyValueStore* store =
        Game::instance() ? &Game::instance()->store() : world().services().Get<engine::KeyValueStore>();
    if (!store || PersistentKeys::IsSet(*store, PersistentKeys::ridingControlsHint)) {
        hint->SetActive(false);
        return;
    }
    // Marked as it shows: a first ride left early has still shown it once.
    PersistentKeys::Mark(*store, PersistentKeys::ridingControlsHint);
    hint->SetActive(true);
    StopRoutine(m_hintRoutine);
    m_hintRoutine = StartRoutine(ControlsHintTime(run));
}

engine::Routine RidingUI::ControlsHintTime(uint32_t run) {
    // The hint's time starts when the horse is free to run, not when the hint appears, so a long
    // countdown does not use it up. A change of ride ends both waits.
    co_await engine::WaitUntil([this, run] { return m_rideRunning || run != m_run; });
    const double until = time().realtimeSinceStartup() + static_cast<double>(controlsHintSeconds);
    co_await engine::WaitUntil(
        [this, run, until] { return run != m_run || time().realtimeSinceStartup() >= until; });
    HideControlsHint();
}

void RidingUI::HideControlsHint() {
    if (engine::GameObject* hint = controlsHint.get(); hint && hint->activeSelf()) hint->SetActive(false);
}

void RidingUI::ShowRidingControls(bool show) {
    if (!show) HideControlsHint();
    // Only direct children are looked at, and they are recognised by a RidingButton component or
    // by the exact name RestartButton. Renaming that object would leave it out of the hiding.
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        RidingButton* button = go.GetComponent<RidingButton>();
        if (!button && go.name() != "RestartButton") continue;
        // Released before it is hidden, so that a finger still on the button does not leave the
        // horse with a held movement.
        if (button && !show) button->Release();
        if (go.activeSelf() != show) go.SetActive(show);
    }
}

void RidingUI::UseRideBoosters() {
    Inventory::UseBoosters(m_rideBoosters);
    // Emptied after use, so a second call in the same ride has nothing more to spend.
    m_rideBoosters.clear();
}

bool RidingUI::WaitOver(double until) {
    // One tap skips every wait still to come at this course end.
    if (engine::Input::Of(world()).GetMouseButtonDown()) m_skipCourseEnd = true;
    return m_skipCourseEnd || time().realtimeSinceStartup() >= until;
}

// Takes a finished ride to the next screen: clock stopped, a short run-out, forced braking, then
// stars, end animation and saving. A test ride from the editor skips that last part and goes
// straight to the time request, so it spends no boosters and saves no record.
engine::Routine RidingUI::CourseEnd(uint32_t run) {
    // Cleared before the change of screen, because Show(false) would otherwise treat the finished
    // ride as abandoned and hide the horse.
    m_rideRunning = false;
    m_skipCourseEnd = false;
    if (Stopwatch* watch = stopWatch.get()) watch->StopTime();
    // A tap skips the waits: the child need not watch the horse stand at the fence.
    const double brakeUntil = time().realtimeSinceStartup() + kBrakeWait;
    while (RunStillCurrent(run) && !WaitOver(brakeUntil))
        co_await engine::NextFrame();
    // Back (or a scene change) during the sequence leaves the run: stop before touching the horse.
    if (!RunStillCurrent(run)) co_return;
    Horse()->SetControlOverride(-1.0f, 0.0f, false);
    const double stopUntil = time().realtimeSinceStartup() + kStopWait;
    while (RunStillCurrent(run) && !WaitOver(stopUntil))
        co_await engine::NextFrame();
    if (!RunStillCurrent(run)) co_return;
    const bool editor = CourseSelectionFlags::editorMode;
    int32_t stars = 0;
    if (!editor) {
        const CourseErrors* errors = courseErrors.get();
        const CourseData* course = CurrentCourse();
        const int32_t assets =
            course && course->CourseAssets() ? static_cast<int32_t>(course->CourseAssets()->size()) : 0;
        // Without an error counter there is nothing to hold against the ride, so it gets 3 stars,
        // as in Celebrate.
        stars = errors ? RunScoring::Stars(errors->TotalErrors(), errors->ObstaclePiecesDropped, assets) : 3;
        m_lastStars = stars;
        BasicSceneLogic::SetPublicCheering(stars);
        SetFull(false);
        PlayerController* horse = Horse();
        horse->RunCourseEndAnimation();
        const SceneSpecificData* location = SceneSpecificData::instance;
        GameServices::Get<IEventTracker>(world()).OnEvent(
            "courseEnded", {{"location", location ? location->courseID : std::string()},
                            {"isUser", CourseSelectionFlags::customMode ? "true" : "false"},
                            {"courseIndex", std::to_string(Game::LastPlayedCourseIndex())},
                            {"stars", std::to_string(stars)},
                            {"timesBraked", std::to_string(horse->BrakeInputs())}});
        const double until = time().realtimeSinceStartup() + kCourseEndAnimationLimit;
        for (;;) {
            // At least one frame passes before the flag is read. The ride is checked again before
            // Horse() is used, since the horse may have gone during that frame.
            co_await engine::NextFrame();
            if (!RunStillCurrent(run)) co_return;
            if (!Horse()->IsAnimatingCourseEnd) break;
            if (WaitOver(until)) break;
        }
        // Saved before the result screen is asked for, so it reads this run whatever the switch style.
        // The ride ended with a result: now the boosters that helped it are spent.
        UseRideBoosters();
        // Part of a damaged course is not the course: no record may come of it.
        if (course && course->Damaged())
            engine::Log::Error("RidingUI: " + course->FilePath() + " is damaged; this ride is not recorded");
        else
            CourseSaveData::SaveCourseUserStats(
                CourseSaveData::SelectedCourseFilePath, Stopwatch::ElapsedTime(), stars,
                errors ? static_cast<int32_t>(errors->TotalErrors()) : 0, false);
        // Raised after the saving, so a listener that reads the statistics finds this ride in
        // them. It is raised for a damaged course as well.
        OnProgressChanged.Raise();
    }
    UIManager::SetState(editor ? UIStateID::courseTimeRequest : UIStateID::courseResult,
                        UIStateStyle::standard);
}

// Ends a ride that has passed the time limit derived from the course's target time. Rides from the
// editor have no such limit.
void RidingUI::OnAfterFrame() {
    if (CourseSelectionFlags::editorMode) return;
    const CourseData* course = CurrentCourse();
    Stopwatch* watch = stopWatch.get();
    if (!course || !watch || watch->IsStopped()) return;
    const int32_t target = course->CompletionTimeTarget();
    // A course without a target time (-1) has no time limit either.
    if (target < 0 || !watch->IsOver(RunScoring::TimeLimit(target))) return;
    watch->StopTime();
    m_rideRunning = false;
    // Makes a routine still waiting for this ride give up, so no end sequence can follow the
    // popup.
    ++m_run;
    // Out of time is a result too: the boosters of this ride are spent.
    UseRideBoosters();
    ShowRidingControls(false);
    if (PlayerController* horse = Horse()) horse->SetControlOverride(-1.0f, 0.0f, false);
    UIManager::ShowPopup(UISystem::PopupType::simpleText,
                         std::vector<std::string>{LocaManager::GetString("SORRY"),
                                                  LocaManager::GetString("GAMEOVER_OVERTIME")},
                         [](UISystem::PopupRetval, const UISystem::PopupRetData&) {
                             // The course selection is asked for only when the popup is answered;
                             // until then the riding screen stays with its controls hidden.
                             UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
                             return UISystem::ClosePopupRetval::std;
                         });
}

// Leaves the ride at once, at whatever stage it is. The flag, the new ride number and the stopped
// routines together keep a countdown or end sequence from going on, and m_rideRunning is cleared
// here so that Show does not abandon the same ride again.
bool RidingUI::OnBack() {
    if (!uiShow) return false;
    engine::Log::Info("RidingUI.OnBack()");
    stopCountdown = true;
    if (UICountdown* widget = countdowner.get()) widget->StopCountdown();
    if (Stopwatch* watch = stopWatch.get()) watch->StopTime();
    ++m_run;
    m_rideRunning = false;
    m_counting = false;
    if (m_countdownRoutine) StopRoutine(m_countdownRoutine);
    if (m_courseEndRoutine) StopRoutine(m_courseEndRoutine);
    m_countdownRoutine = {};
    m_courseEndRoutine = {};
    m_courseEnd = {};
    m_bonusTime = {};
    m_rideBoosters.clear(); // left without a result: the boosters stay in the stable
    const bool editor = CourseSelectionFlags::editorMode;
    BasicSceneLogic::SetSceneState(editor ? SceneState::editor : SceneState::courseSelection);
    // Going back to the editor only needs the scene state; the steps below belong to the course
    // selection.
    if (editor) return true;
    UIManager::SetState(UIStateID::courseSelection, UIStateStyle::standard);
    ObstacleCourseManager::DeletePlayer();
    ShowCourseSelectionCamera();
    return true;
}

void RidingUI::OnButton(const std::string& id) {
    UIGroup::OnButton(id);
    if (id == "back")
        OnBack();
    else if (id == "restart")
        ResetCourse(0.0f);
}

void RidingUI::ResetCourse(float delay) {
    // The delay is in real seconds; the restart button passes 0.
    StartRoutine(DelayedReset(delay));
}

engine::Routine RidingUI::DelayedReset(float delay) {
    co_await engine::WaitRealSeconds(delay);
    // The old ride is closed before the scene is asked for riding again, so its clock and
    // countdown do not run into the new one.
    AbandonRide();
    BasicSceneLogic::SetSceneState(SceneState::riding);
}

// Gives up the ride without choosing the next screen, which is left to the caller. The remembered
// boosters are forgotten, not spent. Called by Show when another screen takes over a running ride,
// and by DelayedReset for a restart.
void RidingUI::AbandonRide() {
    ++m_run;
    m_rideRunning = false;
    m_counting = false;
    m_rideBoosters.clear();
    stopCountdown = true;
    if (UICountdown* widget = countdowner.get()) widget->StopCountdown();
    if (Stopwatch* watch = stopWatch.get(); watch && !watch->IsStopped()) watch->StopTime();
    m_bonusTime = {};
    ObstacleCourseManager::HidePlayer();
}

void RidingUI::ShowCourseSelectionCamera() {
    BasicSceneLogic::ShowCourseSelectionCamera();
}
