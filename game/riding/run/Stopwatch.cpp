/*
 * Derives the run's time from one stored start reading instead of adding up frames. Init shows
 * zero and leaves the component disabled, StartTime takes the reading and enables it, and OnFrame
 * passes the difference to UpdateTime, which handles booster, colour and text. StopTime stores the
 * final time for later readers. A m_boosterTime above zero means the clock is still held.
 */
#include "game/riding/run/Stopwatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/riding/run/RunScoring.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"

namespace {
// The target of the running course, or -1 when none is loaded or it has none.
int32_t CurrentTarget() {
    const BasicSceneLogic* scene = BasicSceneLogic::instance;
    const CourseData* course = scene ? scene->CurrentCourseData() : nullptr;
    return course ? course->CompletionTimeTarget() : -1;
}
} // namespace

void Stopwatch::VisitFields(engine::FieldArchive& a) {
    a("targetTime", targetTimeText);
    a("time", timeText);
    a("colorUnder", colorUnder);
    a("colorStandard", colorStandard);
    a("colorOver", colorOver);
}

void Stopwatch::OnCreated() {
    instance = this;
}

void Stopwatch::OnDestroyed() {
    // Clears the pointer only if it is still this one, so a stopwatch created later stays
    // published when an older one goes.
    if (instance == this) instance = nullptr;
}

double Stopwatch::Now() const {
    return time().realtimeSinceStartup();
}

void Stopwatch::ShowTarget() {
    engine::Text* target = targetTimeText.get();
    if (!target) return;
    const int32_t seconds = CurrentTarget();
    target->SetText(RunScoring::FormatSeconds(seconds));
    // A course without a target gives -1, and its label is hidden.
    target->gameObject().SetActive(seconds >= 0);
}

void Stopwatch::Init() {
    m_state = State::stopped;
    if (engine::Text* t = timeText.get()) {
        t->SetColor(colorStandard);
        t->SetText(RunScoring::FormatSeconds(0.0));
    }
    m_elapsedTime = 0.0f;
    SetEnabled(false);
    ShowTarget();
}

void Stopwatch::StartTime(float boosterSeconds) {
    ShowTarget();
    m_state = State::standard;
    if (engine::Text* t = timeText.get()) t->SetColor(colorStandard);
    SetEnabled(true);
    m_startTime = Now();
    m_elapsedTime = 0.0f;
    // A negative booster counts as none.
    m_boosterTime = boosterSeconds > 0.0f ? boosterSeconds : 0.0f;
    UpdateTime(0.0);
}

void Stopwatch::OnFrame() {
    UpdateTime(Now() - m_startTime);
}

// Advances the shown state for a given elapsed time. When the booster runs out, the start moves to
// now: with 5 booster seconds and a frame at 5.02, the clock restarts at 0 and the 0.02 is
// dropped. That frame still raises onBoosterActive, with 0 left, so listeners learn that the hold
// has ended.
void Stopwatch::UpdateTime(double elapsed) {
    if (m_state == State::stopped) return;
    if (m_boosterTime > 0.0f) {
        float remaining = 0.0f;
        if (elapsed >= m_boosterTime) {
            m_startTime = Now();
            m_boosterTime = 0.0f;
            if (engine::Text* t = timeText.get()) t->SetColor(colorStandard);
            elapsed = 0.0;
        } else {
            remaining = m_boosterTime - static_cast<float>(elapsed);
        }
        onBoosterActive.Raise(remaining);
    } else if (!CourseSelectionFlags::editorMode && m_state != State::over) {
        const int32_t target = CurrentTarget();
        // CurrentTarget is -1 without a course and for a course without a target: never over.
        if (target >= 0 && elapsed > static_cast<double>(target)) {
            m_state = State::over;
            if (engine::Text* t = timeText.get()) t->SetColor(colorOver);
        }
    }
    if (engine::Text* t = timeText.get())
        t->SetText(RunScoring::FormatSeconds(m_boosterTime > 0.0f ? 0.0 : elapsed));
}

// Works between frames too: if 5 booster seconds ended 0.01 s ago and no frame has handled it yet,
// this gives 0.01.
double Stopwatch::RunningSeconds() const {
    const double elapsed = Now() - m_startTime;
    // While the booster holds the clock the run has not used any time yet, as the clock shows.
    if (m_boosterTime > 0.0f) return elapsed >= m_boosterTime ? elapsed - m_boosterTime : 0.0;
    return elapsed;
}

void Stopwatch::StopTime() {
    SetEnabled(false);
    // The order matters. RunningSeconds needs the booster value, so that is cleared afterwards;
    // clearing it before UpdateTime shows the final time without another booster event. The
    // stopped state comes last because UpdateTime does nothing once it is set.
    m_elapsedTime = static_cast<float>(RunningSeconds());
    m_boosterTime = 0.0f;
    UpdateTime(m_elapsedTime);
    m_state = State::stopped;
}

bool Stopwatch::IsOver(double seconds) const {
    if (m_state == State::stopped) return false;
    // Before the first StartTime the start is infinity, so the running time is minus infinity and
    // no finite value is below it.
    return seconds < RunningSeconds();
}

float Stopwatch::ElapsedTime() {
    const Stopwatch* s = instance;
    if (!s) return 0.0f;
    if (s->enabled() && s->m_state != State::stopped) return static_cast<float>(s->RunningSeconds());
    return s->m_elapsedTime;
}
