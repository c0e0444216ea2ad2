/*
 * Keeps the score of faults for the running course and draws it. Obstacles reach AddError through
 * the Link that OnCreated puts into the world's services. AddError first lets RidingUI use up an
 * obstacle booster, and only an unforgiven fault is counted, heard and animated. OnAfterFrame then
 * turns the piece count and the stopwatch into points, so the counters hold raw facts and the
 * points are derived from them. ErrorAnimation only starts the two easers; the scale itself is
 * written in OnAfterFrame.
 */
#include "game/riding/run/CourseErrors.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ICourseErrors.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/riding/run/RidingUI.h"
#include "game/riding/run/RunScoring.h"
#include "game/riding/run/Stopwatch.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"

#include <cmath>
#include <cstdio>

namespace {
// General number format: 4 or 13, and 2.5 should a fractional value ever come.
std::string FormatPoints(float points) {
    // Six significant digits are kept, so 13.0 prints as 13 and 1234567 would print as
    // 1.23457e+06.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(points));
    return buffer;
}
} // namespace

// Obstacles report faults through the world's service; each report is counted, then scored.
class CourseErrors::Link final : public ICourseErrors {
public:
    explicit Link(CourseErrors& owner) : m_owner(owner) {}
    void AddObstaclePieceError() override {
        // Counted before AddError, which returns early for a forgiven fault.
        ++m_owner.m_faultsReported;
        m_owner.AddError();
    }
    int32_t faultsReported() const override { return m_owner.m_faultsReported; }

private:
    CourseErrors& m_owner;
};

CourseErrors::CourseErrors() = default;

void CourseErrors::VisitFields(engine::FieldArchive& a) {
    a("errorsCounter", errorsCounter);
    a("errorsLabel", errorsLabel);
    a("onErrorAddAnimationTime", onErrorAddAnimationTime);
    a("onErrorAddReleaseAnimationTime", onErrorAddReleaseAnimationTime);
    a("releaseAnimationDelay", releaseAnimationDelay);
    a("onErrorAddScaleTarget", onErrorAddScaleTarget);
    a("onErrorAddAnimationType", onErrorAddAnimationType);
    a("onErrorAddReleaseAnimationType", onErrorAddReleaseAnimationType);
}

void CourseErrors::OnCreated() {
    instance = this;
    m_link = std::make_shared<Link>(*this);
    ProvideLink<ICourseErrors>(world(), m_link.get());
    // The easers are rebuilt here because their curves are authored fields; the members start out
    // as linear ones.
    m_easerUp = FloatEaser(onErrorAddAnimationType);
    m_easerRelease = FloatEaser(onErrorAddReleaseAnimationType);
}

void CourseErrors::OnDestroyed() {
    if (m_link) WithdrawLink<ICourseErrors>(world(), m_link.get());
    if (instance == this) instance = nullptr;
}

void CourseErrors::AddObstaclePieceError() {
    if (instance) instance->AddError();
}

void CourseErrors::AddError() {
    // This check has a side effect: when it returns true, one forgiveness has been spent. It
    // therefore has to run once per fault, and before the sound, the pulse and the count.
    if (RidingUI::CheckObstacleError()) return;
    GameServices::Get<ISoundPlayer>(world()).Play("error");
    ErrorAnimation();
    ++ObstaclePiecesDropped;
    if (!CourseSelectionFlags::editorMode)
        if (const Game* game = Game::instance())
            if (const ParcourInfo* parcour = game->selectedParcours();
                parcour && parcour->playPublicErrorSounds)
                GameServices::Get<ISoundPlayer>(world()).Play("publicError");
}

void CourseErrors::Reset() {
    // The points are cleared together with the count they come from, otherwise TotalErrors would
    // report the old value until the next OnAfterFrame.
    ObstaclePiecesDropped = 0;
    DroppedPiecesErrors = 0.0f;
    if (engine::Text* t = errorsCounter.get()) t->SetText("");
    if (engine::GameObject* label = errorsLabel.get()) label->SetActive(false);
}

void CourseErrors::ErrorAnimation() {
    engine::Text* t = errorsCounter.get();
    const float current = t ? t->gameObject().transform().localScale().x : 1.0f;
    m_easerUp.Start(current, onErrorAddScaleTarget, onErrorAddAnimationTime, time());
    // With the default values the counter grows to 1.5 in 0.15 s, the release starts 0.05 + 0.15 =
    // 0.20 s after the fault and ends at 0.45 s. Growth starts from the current scale, so a second
    // fault during a pulse causes no jump.
    m_easerRelease.Start(onErrorAddScaleTarget, 1.0f, onErrorAddReleaseAnimationTime,
                         releaseAnimationDelay + onErrorAddAnimationTime, time());
}

void CourseErrors::OnAfterFrame() {
    DroppedPiecesErrors = static_cast<float>(ObstaclePiecesDropped) * RunScoring::pointsPerObstaclePieceError;
    if (!CourseSelectionFlags::editorMode) {
        const BasicSceneLogic* scene = BasicSceneLogic::instance;
        const CourseData* course = scene ? scene->CurrentCourseData() : nullptr;
        if (!course) return;
        // A course without a target time (-1) has no overtime either.
        const double overtime =
            static_cast<double>(Stopwatch::ElapsedTime()) - course->CompletionTimeTarget();
        // With a target of -1 and 5 s ridden the difference is 6, so a positive difference alone
        // does not prove overtime.
        if (overtime > 0.0 && course->CompletionTimeTarget() >= 0) {
            const int32_t seconds =
                RunScoring::OvertimeSeconds(Stopwatch::ElapsedTime(), course->CompletionTimeTarget());
            if (!m_overtimeErrorSoundAlreadyPlayed) {
                GameServices::Get<ISoundPlayer>(world()).Play("errorOvertime");
                m_overtimeErrorSoundAlreadyPlayed = true;
            }
            // The pulse follows the whole seconds, not the frames: it starts again only when the
            // number of overtime seconds changes.
            if (seconds != m_previousOvertimeSeconds) {
                m_previousOvertimeSeconds = seconds;
                ErrorAnimation();
            }
            OvertimeErrors = static_cast<float>(seconds) * RunScoring::pointsPerOvertimeError;
        } else {
            OvertimeErrors = 0.0f;
        }
    }
    const float total = TotalErrors();
    if (engine::GameObject* label = errorsLabel.get(); label && label->activeSelf() != (total != 0.0f))
        label->SetActive(total != 0.0f);
    engine::Text* t = errorsCounter.get();
    if (!t) return;
    t->SetText(total != 0.0f ? FormatPoints(total) : std::string());
    engine::Transform& tr = t->gameObject().transform();
    // Both easers are started together, so the growth is asked first and the release gets the
    // scale only once the growth has finished.
    if (m_easerUp.Started() && !m_easerUp.Finished()) {
        const float s = m_easerUp.GetUnscaledTimeValue(time());
        tr.SetLocalScale(engine::Vec3(s, s, s));
    } else if (m_easerRelease.Started() && !m_easerRelease.Finished()) {
        const float s = m_easerRelease.GetUnscaledTimeValue(time());
        tr.SetLocalScale(engine::Vec3(s, s, s));
    }
}
