/*
 * Runs two care games in which rubbing a horse adds up screen distance until a set length ends the
 * game. Enable clears the sum, OnPressDown notes whether the touch began on the coat, and
 * OnPressed tests the touch against the horse, adds the move's length, raises the progress and
 * calls OnEnd once the length is reached. Both games share MoveOnCoat and RubProgress but keep
 * their own flag and sum. The sum outlives a release, so a game can be finished in several
 * strokes.
 */
#include "game/horses/BrushCare.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldArchive.h"
#include "game/horses/Horse.h"
#include "game/horses/HorseCareAnimatorController.h"
#include "game/horses/StableLinks.h"

#include <cmath>

float RubProgress(float done, float needed) {
    // Not capped at 1: 500 of 2000 gives 0.25, but a last move that ends at 2050 gives 1.025.
    if (needed > 0.0f) return done / needed;
    return done > 0.0f ? 1.0f : 0.0f;
}

namespace {

// The length a move on the coat adds: only a move from coat to coat counts, so the way back onto
// the coat after leaving it adds nothing. Remembers the touch point for the next move.
float MoveOnCoat(bool& lastOnCoat, engine::Vec3& previous, const engine::Vec3& at) {
    // Only x and y count: from (10, 10) to (13, 14) adds 5. With the flag off the old point is
    // ignored and this move just sets a new start.
    const float d = lastOnCoat ? glm::length(engine::Vec2{at.x - previous.x, at.y - previous.y}) : 0.0f;
    lastOnCoat = true;
    previous = at;
    return d;
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* o = object.get()) o->SetActive(show);
}

void MoveTo(const engine::Ref<engine::GameObject>& object, const engine::Vec3& p) {
    if (engine::GameObject* o = object.get()) o->transform().SetPosition(p);
}

} // namespace

// ---- brushing ---------------------------------------------------------------------------------

bool BrushCare::Enable(Horse* horse) {
    IHorseCare::Enable(horse);
    distanceCompleted = 0.0f;
    Show(brushObject, true);
    if (horse) {
        if (HorseCareAnimatorController* care = horse->careAnimator()) care->SetBrushState();
        SetCamOptions(horse->brushCareCamOptions.get());
    }
    return true;
}

void BrushCare::Disable() {
    StableLinks::StopLoop(world(), "horseBrushReaction", false);
    Show(brushObject, false);
    IHorseCare::Disable();
}

bool BrushCare::OnPressDown(const InputData& input) {
    if (!IHorseCare::OnPressDown(input)) return false;
    engine::RaycastHit hit;
    // A touch that starts on the coat can count from its first move; one that starts beside it
    // spends the first coat hit on setting the start point.
    m_lastOnCoat = GetHorseHit(input, hit);
    StableLinks::PlayLoop(world(), "horseBrushReaction", true);
    return true;
}

bool BrushCare::OnPressed(const InputData& input) {
    if (!IHorseCare::OnPressed(input) || input.InputID() != 0) return false;
    // While the valid input is not 0, the move is accepted but adds nothing.
    if (currentValidInput() != 0) return true;
    const engine::Vec3 at = input.ScreenPosition();
    engine::RaycastHit hit;
    if (!GetHorseHit(input, hit)) {
        if (const engine::Camera* cam = engine::Camera::main()) {
            // There is no hit to place the brush at, so it goes under the finger at the depth of
            // the last hit, or at 1.5 before the first one.
            screenWorldPosition = cam->ScreenToWorldPoint({at.x, at.y, lastHitDepth});
            MoveTo(brushObject, screenWorldPosition);
        }
        // Off the coat nothing counts, not even the way back onto it.
        previousPosition = at;
        m_lastOnCoat = false;
        return true;
    }
    MoveTo(brushObject, hit.point);
    MoveTo(BrushParticlesParent, hit.point);
    const float d = MoveOnCoat(m_lastOnCoat, previousPosition, at);
    // Moves of 2 pixels or less start no sound but still add to the distance. The playing check
    // keeps the sound from restarting with each move.
    if (d > 2.0f && !StableLinks::IsSoundPlaying(world(), "horseBrush"))
        StableLinks::PlaySound(world(), "horseBrush");
    distanceCompleted += d;
    OnHorseCareProgress.Raise(RubProgress(distanceCompleted, brushCompleteDistance));
    if (const engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 plane = cam->ScreenToWorldPoint({at.x, at.y, cam->nearClipPlane});
        // Kept for the off-coat branch: a near plane at 0.3 and a hit 1.2 beyond it give 1.5.
        lastHitDepth = glm::length(hit.point - plane) + cam->nearClipPlane;
    }
    // Tested after the progress is raised, so listeners get the full value before the game ends:
    // at 2000 needed, 1990 plus a move of 15 raises 1.0025 and then ends.
    if (distanceCompleted >= brushCompleteDistance) {
        StableLinks::PlaySound(world(), "horseBrushEnd");
        StableLinks::TrackEvent(world(), "horseBrushed");
        OnEnd(true);
        return false;
    }
    return true;
}

bool BrushCare::OnReleased(const InputData& input) {
    const bool released = ManagedSingleInput::OnReleased(input);
    // A release the base class does not accept leaves the loop running.
    if (released) StableLinks::StopLoop(world(), "horseBrushReaction", true);
    return released;
}

void BrushCare::CancelInput() {
    StableLinks::StopLoop(world(), "horseBrushReaction", true);
    ManagedSingleInput::CancelInput();
}

void BrushCare::OnFrame() {
    StepIdleHelp(time().deltaTime());
}

void BrushCare::VisitFields(engine::FieldArchive& a) {
    IHorseCare::VisitFields(a);
    a("brushObject", brushObject);
    a("BrushParticlesParent", BrushParticlesParent);
    a("brushCompleteDistance", brushCompleteDistance);
}

// ---- stroking ---------------------------------------------------------------------------------

bool StrokeCare::Enable(Horse* horse) {
    IHorseCare::Enable(horse);
    distanceCompleted = 0.0f;
    if (horse) SetCamOptions(horse->strokeCareCamOptions.get());
    return true;
}

void StrokeCare::Disable() {
    StableLinks::StopLoop(world(), "horseStrokeReaction", false);
    Show(strokeParticlesParent, false);
    IHorseCare::Disable();
}

bool StrokeCare::OnPressDown(const InputData& input) {
    if (!IHorseCare::OnPressDown(input)) return false;
    engine::RaycastHit hit;
    m_lastOnCoat = GetHorseHit(input, hit);
    StableLinks::PlayLoop(world(), "horseStrokeReaction", true);
    // Unlike brushing, which sets its animator state in Enable, the stroke state waits for the
    // touch.
    if (Horse* horse = curHorse.get())
        if (HorseCareAnimatorController* care = horse->careAnimator()) care->SetStrokeState();
    return true;
}

bool StrokeCare::OnPressed(const InputData& input) {
    if (!IHorseCare::OnPressed(input) || input.InputID() != 0) return false;
    if (currentValidInput() != 0) return true;
    const engine::Vec3 at = input.ScreenPosition();
    engine::RaycastHit hit;
    if (!GetHorseHit(input, hit)) {
        previousPosition = at;
        m_lastOnCoat = false;
        return true;
    }
    // Shown from the first coat hit on; off the coat the particles keep their last place, and
    // Disable hides them again.
    Show(strokeParticlesParent, true);
    MoveTo(strokeParticlesParent, hit.point);
    const float d = MoveOnCoat(m_lastOnCoat, previousPosition, at);
    if (d > 2.0f && !StableLinks::IsSoundPlaying(world(), "horseStroke"))
        StableLinks::PlaySound(world(), "horseStroke");
    distanceCompleted += d;
    OnHorseCareProgress.Raise(RubProgress(distanceCompleted, strokeCompleteDistance));
    if (distanceCompleted >= strokeCompleteDistance) {
        OnEnd(true);
        StableLinks::TrackEvent(world(), "horseStroke");
        return false;
    }
    return true;
}

bool StrokeCare::OnReleased(const InputData& input) {
    const bool released = ManagedSingleInput::OnReleased(input);
    if (released) StableLinks::StopLoop(world(), "horseStrokeReaction", true);
    return released;
}

void StrokeCare::CancelInput() {
    ManagedSingleInput::CancelInput();
    StableLinks::StopLoop(world(), "horseStrokeReaction", true);
    // OnPressDown put the animator into the stroke state, so a cancelled touch resets it here.
    if (Horse* horse = curHorse.get())
        if (HorseCareAnimatorController* care = horse->careAnimator()) care->ResetHorseCareType();
}

void StrokeCare::OnFrame() {
    StepIdleHelp(time().deltaTime());
}

void StrokeCare::VisitFields(engine::FieldArchive& a) {
    IHorseCare::VisitFields(a);
    a("strokeParticlesParent", strokeParticlesParent);
    a("strokeCompleteDistance", strokeCompleteDistance);
}
