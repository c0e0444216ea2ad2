#pragma once
// HorseAnimator: the facade over the horse model's animation controller. Sits on the horse model
// below the ridden rig and lives as long as the rig. It sets the controller's parameters by ids
// computed once, answers whether a jump animation runs, keeps the landed/airborne state (cleared
// at a jump trigger, set again by the landing timer that the airborne states start) and filters
// the clips' hoof events before passing them on.
#include "engine/animation/AnimationEventListener.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Air time of one airborne state, handed to that state's JumpStateBehavior when the controller
// is bound (behaviours are attached to states by name only, so their values are authored here).
struct JumpStateAirTime {
    std::string state;
    float airTime = 0.5f;
    void VisitFields(engine::FieldArchive& a);
};

class HorseAnimator : public engine::Component, public engine::IAnimationEventListener {
public:
    static constexpr int kFootCount = 4;
    // A standing horse cannot jump: "Speed" must be above this.
    static constexpr float kMinJumpSpeed = 0.05f;

    // Authored.
    engine::Ref<engine::GameObject> landingSound;
    float minTimeBetweenFootEvents = 0.5f;
    std::vector<JumpStateAirTime> jumpStateAirTimes;

    // Run time.
    bool IsLanded = true;
    std::array<double, kFootCount> footHitTimes{};
    engine::Event<int32_t> OnFootHit;
    // Raised when the landing timer ends (the landing sound plays here).
    engine::Event<> OnLanded;

    HorseAnimator();

    void SetSpeed(float speed);
    void SetTurn(float turn);
    void SetBrake(bool brake);
    void SetJumpAnimationSpeed(float speed);
    void SetJump(int32_t jumpType);
    void SetCourseEndIdle();
    bool IsInJumpAnimation() const;
    float Speed() const;

    void StartLandTimer(float time, int32_t jumpType);
    // Called by the clips' hoof events (foot ids 0..3).
    void FootHit(int32_t footId);

    // The controller evaluator this facade drives: the animator's on the same object (found
    // again whenever the animator makes a new one); tests may bind one directly. Null leaves
    // every call harmless.
    void BindRuntime(engine::AnimatorRuntime* runtime);
    engine::AnimatorRuntime* runtime() const;
    // The facade bound to an evaluator (how a state behaviour finds its horse).
    static HorseAnimator* ForRuntime(const engine::AnimatorRuntime& runtime);

    void VisitFields(engine::FieldArchive& a) override;
    // Clip events of the horse's animations ("FootHit" with the foot id).
    void OnAnimationEvent(std::string_view functionName, int intParameter) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Routine LandTimer(float seconds);
    void Bind(engine::AnimatorRuntime* runtime);

    engine::AnimatorRuntime* m_runtime = nullptr;
    bool m_boundByHand = false;
    engine::RoutineId m_landTimer;
};
