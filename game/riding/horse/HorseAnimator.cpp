/*
 * Passes speed, turn and jump requests to the animation evaluator and reports landings and hoof
 * hits back as events. Nearly every call goes through runtime(), which rebinds when the animator
 * has a different evaluator; binding also hands out the authored air times and enters the pair in
 * a file-wide list that ForRuntime searches. A jump clears IsLanded, and the timer begun by
 * StartLandTimer sets it again. Hoof events take their own path, from OnAnimationEvent through
 * FootHit to OnFootHit.
 */
#include "game/riding/horse/HorseAnimator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "game/riding/horse/AnimatorLink.h"
#include "game/riding/horse/JumpStateBehavior.h"

#include <limits>
#include <utility>

namespace {

const int kSpeed = engine::AnimatorController::NameToId("Speed");
const int kTurn = engine::AnimatorController::NameToId("Turn");
const int kBrake = engine::AnimatorController::NameToId("Brake");
const int kJump = engine::AnimatorController::NameToId("Jump");
const int kInterruptJump = engine::AnimatorController::NameToId("InterruptJump");
const int kJumpType = engine::AnimatorController::NameToId("JumpType");
const int kJumpAnimationSpeed = engine::AnimatorController::NameToId("JumpAnimationSpeed");
const int kCourseEndIdle = engine::AnimatorController::NameToId("CourseEndIdle");
constexpr const char* kJumpStateTag = "JumpState";

// Which facade drives which evaluator; small, so a list does.
std::vector<std::pair<const engine::AnimatorRuntime*, HorseAnimator*>>& Bindings() {
    // Shared by all facades and holding plain pointers without ownership, so an entry must be
    // removed before its facade goes away.
    static std::vector<std::pair<const engine::AnimatorRuntime*, HorseAnimator*>> list;
    return list;
}

void Unbind(HorseAnimator* animator) {
    auto& list = Bindings();
    std::erase_if(list, [&](const auto& b) { return b.second == animator; });
}

} // namespace

void JumpStateAirTime::VisitFields(engine::FieldArchive& a) {
    a("state", state);
    a("airTime", airTime);
}

HorseAnimator::HorseAnimator() {
    // Minus infinity makes the first hit of each foot pass the interval test, however early it
    // comes.
    footHitTimes.fill(-std::numeric_limits<double>::infinity());
}

void HorseAnimator::VisitFields(engine::FieldArchive& a) {
    a("landingSound", landingSound);
    a("minTimeBetweenFootEvents", minTimeBetweenFootEvents);
    a("jumpStateAirTimes", jumpStateAirTimes);
}

void HorseAnimator::OnCreated() {
    // Called for its side effect: the first lookup binds the evaluator, so the air times are in
    // place early.
    runtime();
}

engine::AnimatorRuntime* HorseAnimator::runtime() const {
    // An evaluator bound by hand is never replaced by the lookup, and a destroyed component must
    // not search its object any more.
    if (m_boundByHand || isDestroyed()) return m_runtime;
    // The animator may have been given another controller since (a new evaluator).
    engine::AnimatorRuntime* current = AnimatorLink::RuntimeOn(gameObject());
    if (current != m_runtime) const_cast<HorseAnimator*>(this)->Bind(current);
    return m_runtime;
}

void HorseAnimator::OnAnimationEvent(std::string_view functionName, int intParameter) {
    if (functionName == "FootHit") FootHit(intParameter);
}

void HorseAnimator::OnDestroyed() {
    // Without this, ForRuntime could return a pointer to a destroyed facade.
    Unbind(this);
    m_runtime = nullptr;
    m_boundByHand = true; // nothing to look for any more
}

void HorseAnimator::BindRuntime(engine::AnimatorRuntime* runtime) {
    // Passing null hands control back to the lookup: the next runtime() call searches the animator
    // again.
    m_boundByHand = runtime != nullptr;
    Bind(runtime);
}

void HorseAnimator::Bind(engine::AnimatorRuntime* runtime) {
    // Dropping the old entry first keeps at most one entry per facade, also when it is bound again
    // to the same evaluator.
    Unbind(this);
    m_runtime = runtime;
    if (!runtime || !runtime->controller()) return;
    Bindings().emplace_back(runtime, this);
    for (const JumpStateAirTime& entry : jumpStateAirTimes) {
        bool found = false;
        for (const auto& behaviour : runtime->GetBehaviours(entry.state))
            if (auto* jump = dynamic_cast<JumpStateBehavior*>(behaviour.get())) {
                // The values are copied at bind time, so a later edit of jumpStateAirTimes has no
                // effect until the next Bind.
                jump->airTime = entry.airTime;
                found = true;
            }
        if (!found)
            engine::Log::Warning("HorseAnimator: state '" + entry.state + "' has no JumpStateBehavior on '" +
                                 gameObject().name() + "'");
    }
}

HorseAnimator* HorseAnimator::ForRuntime(const engine::AnimatorRuntime& runtime) {
    for (const auto& [rt, animator] : Bindings())
        if (rt == &runtime) return animator;
    return nullptr;
}

void HorseAnimator::SetSpeed(float speed) {
    if (engine::AnimatorRuntime* rt = runtime()) rt->SetFloat(kSpeed, speed);
}

void HorseAnimator::SetTurn(float turn) {
    if (engine::AnimatorRuntime* rt = runtime()) rt->SetFloat(kTurn, turn);
}

void HorseAnimator::SetBrake(bool brake) {
    if (engine::AnimatorRuntime* rt = runtime()) rt->SetBool(kBrake, brake);
}

void HorseAnimator::SetJumpAnimationSpeed(float speed) {
    if (engine::AnimatorRuntime* rt = runtime()) rt->SetFloat(kJumpAnimationSpeed, speed);
}

float HorseAnimator::Speed() const {
    engine::AnimatorRuntime* rt = runtime();
    return rt ? rt->GetFloat(kSpeed) : 0.0f;
}

void HorseAnimator::SetJump(int32_t jumpType) {
    engine::AnimatorRuntime* rt = runtime();
    // Written as a negated comparison so that a NaN speed refuses the jump as well.
    if (!rt || !(Speed() > kMinJumpSpeed)) return;
    // A jump requested during another one needs the extra trigger to leave the running jump state.
    // The type is set before the jump trigger, so it is already there when the trigger is
    // evaluated.
    if (IsInJumpAnimation()) rt->SetTrigger(kInterruptJump);
    rt->SetInt(kJumpType, jumpType);
    rt->SetTrigger(kJump);
    IsLanded = false;
}

void HorseAnimator::SetCourseEndIdle() {
    if (engine::AnimatorRuntime* rt = runtime()) rt->SetTrigger(kCourseEndIdle);
}

bool HorseAnimator::IsInJumpAnimation() const {
    engine::AnimatorRuntime* rt = runtime();
    if (!rt) return false;
    // Looking at the next state as well counts the blend into a jump as jumping, before the jump
    // state has become the current one.
    return rt->GetCurrentStateInfo(0).IsTag(kJumpStateTag) || rt->GetNextStateInfo(0).IsTag(kJumpStateTag);
}

void HorseAnimator::StartLandTimer(float time, int32_t /*jumpType*/) {
    // One landing per jump: a newer airborne state restarts the wait.
    if (m_landTimer) StopRoutine(m_landTimer);
    m_landTimer = StartRoutine(LandTimer(time));
}

engine::Routine HorseAnimator::LandTimer(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Cleared before the event is raised: a listener that starts a new timer then neither stops
    // this routine while it runs nor has its new handle wiped. IsLanded is also set first, so
    // listeners already see the horse as landed.
    m_landTimer = {};
    IsLanded = true;
    SetJumpAnimationSpeed(1.0f);
    AnimatorLink::PlaySound(landingSound.get(), "landing");
    OnLanded.Raise();
}

void HorseAnimator::FootHit(int32_t footId) {
    if (footId < 0 || footId >= kFootCount) {
        engine::Log::Warning("HorseAnimator.FootHit: foot id " + std::to_string(footId) + " out of range");
        return;
    }
    const double now = time().realtimeSinceStartup();
    double& last = footHitTimes[static_cast<size_t>(footId)];
    // Each foot has its own interval, measured from its last accepted hit. With 0.5 s, hits at
    // 10.0, 10.3 and 10.6 pass, fail and pass, because the rejected one does not move the stored
    // time.
    if (!(now - last > minTimeBetweenFootEvents)) return;
    last = now;
    OnFootHit.Raise(footId);
}
