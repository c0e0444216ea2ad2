/*
 * Translates animation states into game notices: the idle type calls the paddock horse directly,
 * the others raise a shared event. The type given at construction decides which notice is sent and
 * whether entering or leaving the state sends it.
 */
#include "game/horses/HorseAnimEvents.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/horses/PaddockHorse.h"

#include <memory>
#include <string>

namespace UISystem {

PaddockHorse* HorseAnimEvents::Horse(engine::AnimatorRuntime& animator) {
    // The flag is set before the search, so a failed lookup is remembered too and is not repeated
    // on each state entry.
    if (!m_lookedUp) {
        m_lookedUp = true;
        if (engine::Animator* a = engine::Animator::Of(animator)) m_horse = a->GetComponent<PaddockHorse>();
    }
    return m_horse;
}

void HorseAnimEvents::OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo&, int) {
    switch (animEvent) {
    case HorseAnimEventType::leftDeco:
    case HorseAnimEventType::leaveDeco:
        OnDecoEvent.Raise(animEvent);
        break;
    case HorseAnimEventType::onIdle:
        if (PaddockHorse* h = Horse(animator)) h->OnIdleDone();
        break;
    // Posing counts as done when its state is left, so OnStateExit raises this one.
    case HorseAnimEventType::onPosingDone:
        break;
    }
}

void HorseAnimEvents::OnStateExit(engine::AnimatorRuntime&, const engine::AnimatorStateInfo&, int) {
    if (animEvent == HorseAnimEventType::onPosingDone) OnDecoEvent.Raise(animEvent);
}

void HorseAnimEvents::RegisterAll() {
    // Each factory captures its type by value: "HorseAnimEvents.onIdle" creates behaviours of type
    // onIdle.
    for (HorseAnimEventType type : {HorseAnimEventType::leftDeco, HorseAnimEventType::onIdle,
                                    HorseAnimEventType::onPosingDone, HorseAnimEventType::leaveDeco})
        engine::StateBehaviourRegistry::Register("HorseAnimEvents." + std::string(engine::ToName(type)),
                                                 [type] { return std::make_unique<HorseAnimEvents>(type); });
}

} // namespace UISystem
