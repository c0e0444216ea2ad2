/*
 * Starts the horse's landing timer when an airborne animation state is entered.
 */
#include "game/riding/horse/JumpStateBehavior.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/riding/horse/HorseAnimator.h"

void JumpStateBehavior::OnStateEnter(engine::AnimatorRuntime& animator,
                                     const engine::AnimatorStateInfo& state, int /*layer*/) {
    HorseAnimator* horse = HorseAnimator::ForRuntime(animator);
    // Second way to the HorseAnimator: through the Animator component that owns this runtime and
    // the game object it sits on. If both ways fail, the state plays without a landing timer.
    if (!horse)
        if (engine::Animator* component = engine::Animator::Of(animator))
            horse = component->gameObject().GetComponent<HorseAnimator>();
    if (!horse) {
        engine::Log::Warning("JumpStateBehavior: no HorseAnimator on the animated object of state '" +
                             std::string(state.name) + "'");
        return;
    }
    horse->StartLandTimer(airTime, 0);
}
