/*
 * Turns care requests into parameters of the horse's Animator and adds two effects of its own:
 * extra idles at intervals and a neck turn towards a point. The setters write their parameter at
 * once, while the look-at target and `allowExtraIdle` are only stored until OnAfterFrame applies
 * them. OnFrame picks the extra idle from the state the Animator is in. The neck is turned in
 * OnAfterFrame because the animation has posed the bones by then and would overwrite an earlier
 * turn. Without an Animator or controller the setters do nothing and the state queries answer
 * false.
 */
#include "game/horses/HorseCareAnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"

#include <cmath>

void HorseCareAnimatorController::IdleAnimationInterval::VisitFields(engine::FieldArchive& a) {
    a("interval", interval);
    a("startOffset", startOffset);
}

// The assigned reference wins; an Animator on the same object is the fallback. The result can be
// null, so callers test it.
engine::Animator* HorseCareAnimatorController::Anim() const {
    if (engine::Animator* a = animator.get()) return a;
    return GetComponent<engine::Animator>();
}

double HorseCareAnimatorController::Now() const {
    return time().realtimeSinceStartup();
}

void HorseCareAnimatorController::OnCreated() {
    const double now = Now();
    // Backdates each entry so the idles don't all fall due together: with interval 10 and
    // startOffset 4 the first run is due after 6 seconds instead of 10.
    for (IdleAnimationInterval& i : additionalIdleIntervals)
        i.lastExecutionTime = now - i.startOffset;
}

bool HorseCareAnimatorController::IsState(const char* name) const {
    const engine::Animator* a = Anim();
    return a && a->hasController() && a->GetCurrentStateInfo(0).IsName(name);
}

void HorseCareAnimatorController::SetCareType(int type) {
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetInt("HorseCareType", type);
}

// Reads the value back from the Animator, which is its only store; without a controller it reports
// the reset value.
int HorseCareAnimatorController::careType() const {
    const engine::Animator* a = Anim();
    return a && a->hasController() ? a->GetInt("HorseCareType") : horseCareReset;
}

void HorseCareAnimatorController::SetSelectedState(bool selected) {
    allowExtraIdle = !selected;
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetBool("Selected", selected);
}

void HorseCareAnimatorController::SetDecoIdleIndex(int index) {
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetInt("decoAni", index);
}

void HorseCareAnimatorController::StartPosing() {
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetTrigger("decoPosing");
}

void HorseCareAnimatorController::EatApple() {
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetBool("EatTreat", true);
}

void HorseCareAnimatorController::StopEatApple() {
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetBool("EatTreat", false);
}

void HorseCareAnimatorController::SetPaddockMode() {
    if (engine::Animator* a = Anim(); a && a->hasController()) a->SetInt("mode", 2);
}

void HorseCareAnimatorController::OnFrame() {
    engine::Animator* a = Anim();
    if (!a || !a->hasController() || additionalIdleIntervals.empty()) return;
    // A trigger still set means the last request has not been consumed yet; asking again would
    // overwrite its ExtraIdleType.
    if (!a->GetCurrentStateInfo(0).IsName("Idle") || a->IsInTransition(0) || a->IsTriggerSet("PlayExtraIdle"))
        return;
    const double now = Now();
    int pick = -1;
    for (size_t i = 0; i < additionalIdleIntervals.size(); ++i) {
        const IdleAnimationInterval& it = additionalIdleIntervals[i];
        if (now - it.lastExecutionTime <= it.interval) continue;
        // Among the entries that are due, the one that ran longest ago wins: with last runs at 5
        // and 8 the first is taken, so a short interval can't starve the others.
        if (pick < 0 ||
            it.lastExecutionTime < additionalIdleIntervals[static_cast<size_t>(pick)].lastExecutionTime)
            pick = static_cast<int>(i);
    }
    if (pick < 0) return;
    additionalIdleIntervals[static_cast<size_t>(pick)].lastExecutionTime = now;
    // The list index is the animation number, so the order of `additionalIdleIntervals` must match
    // the controller. It is set before the trigger so that the transition finds the right number.
    a->SetInt("ExtraIdleType", pick);
    a->SetTrigger("PlayExtraIdle");
}

// The step shrinks with the gap, which eases the turn out: at speed 4 and dt 0.02 a gap of 1 moves
// 0.0808, a gap of 0.1 only 0.0088. The added 0.01 keeps the step above zero, so the weight really
// arrives and OnAfterFrame can stop at 0.
void HorseCareAnimatorController::StepLookAtWeight(float dt) {
    const float gap = std::fabs(currentLookAtWeight - targetLookAtWeight);
    currentLookAtWeight = engine::MoveTowards(currentLookAtWeight, targetLookAtWeight,
                                              lookAtWeightAdaptationSpeed * dt * (gap + 0.01f));
}

void HorseCareAnimatorController::Look(engine::GameObject* bone, const engine::Vec3& offset, float weight) {
    if (!bone || weight <= 0.0f) return;
    engine::Transform& t = bone->transform();
    const engine::Vec3 dir = lookAtPosition - t.position();
    // A bone on top of the target has no direction to look in.
    if (glm::length(dir) < 1e-5f) return;
    const engine::Vec3 euler = engine::EulerFromQuat(engine::LookRotation(dir, t.up()));
    // Pitch and yaw are corrected by the offset, but roll is replaced by it, so the roll of the
    // look rotation is dropped.
    const engine::Quat goal = engine::QuatFromEuler({euler.x + offset.x, euler.y + offset.y, offset.z});
    t.SetRotation(glm::slerp(t.rotation(), goal, engine::Clamp01(weight)));
}

void HorseCareAnimatorController::OnAfterFrame() {
    if (engine::Animator* a = Anim();
        a && a->hasController() && a->GetBool("AllowExtraIdle") != allowExtraIdle)
        a->SetBool("AllowExtraIdle", allowExtraIdle);
    StepLookAtWeight(time().deltaTime());
    if (currentLookAtWeight <= 0.0f) return;
    // The first bone goes only half the way, which spreads the bend over the neck.
    Look(neckTransform0.get(), neck0RotationOffset, currentLookAtWeight * 0.5f);
    Look(neckTransform1.get(), nexk1RotationOffset, currentLookAtWeight);
}

void HorseCareAnimatorController::VisitFields(engine::FieldArchive& a) {
    a("animator", animator);
    a("neckTransform0", neckTransform0);
    a("neckTransform1", neckTransform1);
    a("neck0RotationOffset", neck0RotationOffset);
    a("nexk1RotationOffset", nexk1RotationOffset);
    a("lookAtWeightAdaptationSpeed", lookAtWeightAdaptationSpeed);
    a("additionalIdleIntervals", additionalIdleIntervals);
}
