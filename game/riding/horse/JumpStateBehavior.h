#pragma once
// JumpStateBehavior: attached to the airborne states of the horse's controller. Entering such a
// state starts the horse's landing timer with this state's air time. One instance per state per
// animated horse, owned by that horse's controller evaluator.
#include "engine/animation/StateBehaviour.h"

class JumpStateBehavior : public engine::StateBehaviour {
public:
    static constexpr const char* kName = "JumpStateBehavior";
    // Seconds from entering the state to landing (authored per state, see HorseAnimator).
    float airTime = 0.5f;

    void OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
};
