/*
 * Runs the apple feeding game from Enable to Disable. A drag goes through OnPressed into
 * MoveTreatTo, which places the apple in the world, lets the horse look at it and measures its
 * distance to the mouth on screen. Once the apple is near enough the Eat routine starts. That
 * routine only sets flags: eatingApple blocks further dragging, and munchApple tells OnFrame to
 * finish the game, so the ending runs in the frame step. Disable undoes what Enable changed on the
 * shared scene objects.
 */
#include "game/horses/TreatCare.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldArchive.h"
#include "game/cameras/SceneInput.h"
#include "game/horses/Horse.h"
#include "game/horses/HorseCareAnimatorController.h"
#include "game/horses/StableLinks.h"

#include <cmath>

namespace {

// Gives null both when the horse reference is empty and when the horse has no animator, so callers
// need a single check.
HorseCareAnimatorController* Care(const engine::Ref<Horse>& horse) {
    Horse* h = horse.get();
    return h ? h->careAnimator() : nullptr;
}

} // namespace

bool TreatCare::Enable(Horse* horse) {
    if (!horse) return false;
    IHorseCare::Enable(horse);
    StableLinks::PlayLoop(world(), "horseTreat", true);
    // Must be set before the MoveTreatTo call below, which uses invDiagonal to turn pixels into a
    // share of the screen diagonal. At 1920 x 1080 the diagonal is about 2203 pixels.
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    invDiagonal = 1.0f / std::sqrt(w * w + h * h);
    eatingApple = munchApple = false;
    if (engine::GameObject* apple = appleTreat.get()) apple->SetActive(true);
    if (engine::GameObject* p = particlesParent.get()) {
        // Read before the reparenting below; afterwards parent() would name the mouth and Disable
        // could not put the particles back.
        engine::Transform* parent = p->transform().parent();
        m_orgParticleParent = parent ? &parent->gameObject() : nullptr;
        if (engine::GameObject* mouth = horse->mouthTransform.get()) {
            p->transform().SetParent(&mouth->transform(), false);
            p->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
    }
    if (HorseCareAnimatorController* care = horse->careAnimator()) {
        care->SetLookAt(true);
        care->SetAppleEatState();
        if (engine::GameObject* apple = appleTreat.get())
            care->SetLookAtPosition(apple->transform().position());
    }
    // The spawn position is a fraction of the screen: 0.75 and 0.3 give pixel (1440, 324) at 1920
    // x 1080. This goes through the same path as a drag, so a spawn point close enough to the
    // mouth starts the eating at once.
    MoveTreatTo({treatSpawnPosition.x * w, treatSpawnPosition.y * h, 0.0f});
    return true;
}

engine::Vec3 TreatCare::MouthScreenPoint() const {
    const engine::Camera* cam = engine::Camera::main();
    const Horse* horse = curHorse.get();
    const engine::GameObject* mouth = horse ? horse->mouthTransform.get() : nullptr;
    if (!cam || !mouth)
        return {static_cast<float>(engine::Screen::width()) * 0.5f,
                static_cast<float>(engine::Screen::height()) * 0.5f, 0.0f};
    return cam->WorldToScreenPoint(mouth->transform().position());
}

void TreatCare::MoveTreatTo(const engine::Vec3& screen) {
    engine::GameObject* apple = appleTreat.get();
    if (const engine::Camera* cam = engine::Camera::main(); cam && apple)
        apple->transform().SetPosition(cam->ScreenToWorldPoint({screen.x, screen.y, appleDistanceFromCam}));
    // The apple is still placed while eating, but a second bite cannot start.
    if (eatingApple) return;
    HorseCareAnimatorController* care = Care(curHorse);
    if (care && apple) care->SetLookAtPosition(apple->transform().position());
    const engine::Vec3 mouth = MouthScreenPoint();
    // With the default 0.08 and a 1920 x 1080 screen, the bite starts below about 176 pixels. From
    // the default spawn to the fallback screen centre it is about 526 pixels, or 0.24, so nothing
    // happens yet. The length covers all three components, so a difference in z counts too.
    if (treatEatDepth > glm::length(mouth - screen) * invDiagonal) {
        if (care) care->EatApple();
        StartRoutine(Eat());
    }
}

// Leaves the ending to OnFrame. eatingApple is set before the wait, so dragging is refused for the
// whole half second.
engine::Routine TreatCare::Eat() {
    eatingApple = true;
    co_await engine::WaitSeconds(0.5f);
    StableLinks::PlaySound(world(), "horseEatTreat");
    munchApple = true;
}

bool TreatCare::OnPressDown(const InputData& input) {
    if (!IHorseCare::OnPressDown(input)) return false;
    // Only a press on the apple picks it up.
    const engine::Vec3 at = input.ScreenPosition();
    engine::RaycastHit hit;
    engine::GameObject* first = SceneInput::Raycast(world(), at, ~0u, &hit);
    engine::GameObject* apple = appleTreat.get();
    // Only the object the raycast returns is tested, so something else being hit instead of the
    // apple refuses the press.
    if (!first || !apple || !first->transform().IsChildOf(apple->transform())) return false;
    return IHorseCare::OnPressDown(input);
}

bool TreatCare::OnPressed(const InputData& input) {
    if (!IHorseCare::OnPressed(input) || eatingApple) return false;
    MoveTreatTo(input.ScreenPosition());
    return true;
}

bool TreatCare::OnReleased(const InputData& input) {
    return ManagedSingleInput::OnReleased(input);
}

void TreatCare::CancelInput() {
    ManagedSingleInput::CancelInput();
}

void TreatCare::OnFrame() {
    if (eatingApple) {
        idleTimer = 0.0f;
        // Still chewing: the idle timer is held at zero and StepIdleHelp is not reached, so no
        // help builds up meanwhile.
        if (!munchApple) return;
        // Cleared first so the ending runs once. eatingApple stays set until Disable or the next
        // Enable, which keeps later frames and drags out.
        munchApple = false;
        if (HorseCareAnimatorController* care = Care(curHorse)) {
            care->SetLookAt(false);
            care->StopEatApple();
            care->ResetHorseCareType();
        }
        StableLinks::TrackEvent(world(), "horseFed");
        if (engine::GameObject* apple = appleTreat.get()) apple->SetActive(false);
        for (auto& p : appleParticles)
            if (engine::ParticleSystem* ps = p.get()) ps->Play();
        OnEnd(true);
        return;
    }
    StepIdleHelp(time().deltaTime());
}

void TreatCare::Disable() {
    StableLinks::StopLoop(world(), "horseTreat", true);
    if (engine::GameObject* apple = appleTreat.get()) apple->SetActive(false);
    if (engine::GameObject* p = particlesParent.get(); p && m_orgParticleParent) {
        p->transform().SetParent(&m_orgParticleParent->transform(), true);
        // Forgotten after use, so a repeated Disable does not move the particles again.
        m_orgParticleParent = {};
    }
    if (HorseCareAnimatorController* care = Care(curHorse)) care->SetLookAt(false);
    // Ends an Eat still waiting, which could otherwise set munchApple after the flags are cleared
    // below.
    StopAllRoutines();
    eatingApple = munchApple = false;
    IHorseCare::Disable();
}

void TreatCare::VisitFields(engine::FieldArchive& a) {
    IHorseCare::VisitFields(a);
    a("appleTreat", appleTreat);
    a("particlesParent", particlesParent);
    a("appleParticles", appleParticles);
    a("treatEatDepth", treatEatDepth);
    a("treatSpawnPosition", treatSpawnPosition);
    a("appleDistanceFromCam", appleDistanceFromCam);
    a("treatMinDistanceFromMouth", treatMinDistanceFromMouth);
    a("treatMinDistanceFromCamera", treatMinDistanceFromCamera);
}
