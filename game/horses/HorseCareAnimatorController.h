#pragma once
// HorseCareAnimatorController: drives a horse model's care animations (which care is going on,
// eating the treat, being the selected horse, extra idles now and then) and turns the neck
// towards a point after the animation posed it (the horse looks at the apple). Sits on every
// horse model of the stable scene; lives with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
}

class HorseCareAnimatorController : public engine::Component {
public:
    static constexpr int horseCareReset = -1;
    static constexpr int horseCareTreat = 0;
    static constexpr int horseCareBrush = 1;
    static constexpr int horseCareStroke = 2;
    static constexpr int horseCareDeco = 3;

    struct IdleAnimationInterval {
        float interval = 10.0f;
        float startOffset = 0.0f;
        double lastExecutionTime = 0.0;
        void VisitFields(engine::FieldArchive& a);
    };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> neckTransform0, neckTransform1;
    engine::Vec3 neck0RotationOffset{0.0f}, nexk1RotationOffset{0.0f};
    float lookAtWeightAdaptationSpeed = 4.0f;
    std::vector<IdleAnimationInterval> additionalIdleIntervals;

    engine::Vec3 lookAtPosition{0.0f};
    float targetLookAtWeight = 0.0f;
    float currentLookAtWeight = 0.0f;
    bool allowExtraIdle = true;

    void ResetHorseCareType() { SetCareType(horseCareReset); }
    void SetAppleEatState() { SetCareType(horseCareTreat); }
    void SetBrushState() { SetCareType(horseCareBrush); }
    void SetStrokeState() { SetCareType(horseCareStroke); }
    void SetDecoState() { SetCareType(horseCareDeco); }
    void SetSelectedState(bool selected);
    void SetDecoIdleIndex(int index);
    void StartPosing();
    void EatApple();
    void StopEatApple();
    void SetPaddockMode();
    void SetLookAt(bool on) { targetLookAtWeight = on ? 1.0f : 0.0f; }
    void SetLookAtPosition(const engine::Vec3& p) { lookAtPosition = p; }
    int careType() const;

    bool IsIdle() const { return IsState("Idle"); }
    bool IsCareIdle() const { return IsState("CareIdle"); }
    bool IsTreatIdle() const { return IsState("TreatIdle"); }
    bool IsEatingApple() const { return IsState("TreatOut"); }
    bool IsPosing() const { return IsState("decoPosing"); }

    // Moves the look-at weight one frame towards its target; exposed for tests.
    void StepLookAtWeight(float dt);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnAfterFrame() override;

private:
    engine::Animator* Anim() const;
    bool IsState(const char* name) const;
    void SetCareType(int type);
    void Look(engine::GameObject* bone, const engine::Vec3& offset, float weight);
    double Now() const;
};
