#pragma once
// RidingUI: the riding screen. Runs one ride over the built course: prepares the horse, shows the
// active boosters, counts down, starts the stopwatch, forgives faults with the obstacle booster,
// ends the run after the last obstacle (stops the horse, plays the course end, scores, saves the
// records and opens the result screen) or when twice the target time has passed, and handles
// back and restart. A UI group on its panel below the UI manager (UI state `riding`); the horse's
// input (`Controller`) sits on the same object. Published as instance from creation to
// destruction.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/inventory/Item.h"
#include "game/ui/UIGroup.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Text;
}

class BoosterIndicator;
class Controller;
class CourseErrors;
class PlayerController;
class Stopwatch;
class UICountdown;

class RidingUI : public UISystem::UIGroup {
public:
    static inline RidingUI* instance = nullptr;
    // After a run's records were saved: objects that depend on the player's progress refresh.
    static inline engine::Event<> OnProgressChanged;

    // Authored.
    engine::Ref<CourseErrors> courseErrors;
    engine::Ref<Stopwatch> stopWatch;
    engine::Ref<UICountdown> countdowner; // may be absent
    std::vector<engine::Ref<BoosterIndicator>> boosterIndicators;
    float secondsBeforeGameStart = 1.0f;
    int32_t countDownSeconds = 1;
    engine::Ref<engine::Text> courseRecordText;
    // The "Best time" caption above it; hidden while the course has no record, so no bare caption shows.
    engine::Ref<engine::GameObject> courseRecordLabel; // may be absent
    // What the buttons and keys do, shown on the player's first ride only and for this many real
    // seconds of it (the countdown not counted); the key-value store remembers it was shown.
    engine::Ref<engine::GameObject> controlsHint; // may be absent
    float controlsHintSeconds = 8.0f;

    // Run time.
    std::array<engine::Ref<BoosterIndicator>, 3> activeBoosterIndicators{};
    int32_t boosterErrorsLeft = 0;
    bool stopCountdown = false;

    RidingUI();
    void VisitFields(engine::FieldArchive& a) override;

    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    using UIGroup::OnAnimEvent;
    void OnAnimEvent(UISystem::UIAnimEventType type, bool instant) override;
    bool OnBack() override;
    void OnButton(const std::string& id) override;

    void ResetCourse(float delay);
    // Asked for every fault before it is counted: true when the obstacle booster forgave it.
    static bool CheckObstacleError();
    void StartCourseEndAnimation();

    // The stars of the last finished run (-1 before one), and whether "full" is set.
    int32_t lastStars() const { return m_lastStars; }
    bool full() const { return m_full; }
    // Whether a ride of this screen is running (counted down, clock started, not yet ended).
    bool rideRunning() const { return m_rideRunning; }
    // Whether a ride of this screen is counting down to its start.
    bool rideCounting() const { return m_counting; }
    // The boosters helping the ride on screen; they are used up only when it ends with a result.
    const std::vector<Item::Type>& rideBoosters() const { return m_rideBoosters; }
    // The words greeting the end of a ride with these faults and stars ("Clear round!").
    static std::string CelebrationTextId(int32_t errorPoints, int32_t stars);

    // The riding camera back on the course selection view of the location.
    static void ShowCourseSelectionCamera();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnAfterFrame() override;

private:
    void StartRide();
    void SetFull(bool full);
    void OnBonusTimeActive(float left);
    // Leaves a run that has not ended: no clock, no routine of it goes on, the horse is hidden.
    void AbandonRide();
    bool RunStillCurrent(uint32_t run) const;
    engine::Routine Countdown(uint32_t run);
    engine::Routine CourseEnd(uint32_t run);
    engine::Routine DelayedReset(float delay);
    void ShowControlsHintOnce(uint32_t run);
    void HideControlsHint();
    engine::Routine ControlsHintTime(uint32_t run);
    Controller* InputController();
    // The move, brake, jump and restart controls: on screen only while a ride can be steered.
    void ShowRidingControls(bool show);
    void Celebrate();
    void UseRideBoosters();
    // Real time passed `until`, or the child tapped to go on.
    bool WaitOver(double until);

    engine::Subscription m_courseEnd;
    engine::Subscription m_bonusTime;
    engine::RoutineId m_countdownRoutine;
    engine::RoutineId m_courseEndRoutine;
    // Bumped when a run starts or is left, so a routine of an earlier run stops at its next step.
    uint32_t m_run = 0;
    int32_t m_lastStars = -1;
    bool m_full = false;
    bool m_rideRunning = false;
    bool m_started = false; // the ride of this showing has started
    std::vector<Item::Type> m_rideBoosters;
    bool m_skipCourseEnd = false;
    bool m_counting = false;
    engine::RoutineId m_hintRoutine;
};
