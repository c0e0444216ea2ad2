#pragma once
// HorseAnimEvents: a hook on states of a horse's animation controller. Entering a state marked
// `onIdle` tells the paddock horse that its idle is over; the decoration notices are passed on
// to whoever listens. Registered once per type as "HorseAnimEvents.<type>" (a state names the
// behaviour it wants); one instance per state per animated horse.
#include "engine/animation/StateBehaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"

#include <cstdint>

class PaddockHorse;

namespace UISystem {

enum class HorseAnimEventType : int32_t { leftDeco = 0, onIdle = 1, onPosingDone = 2, leaveDeco = 3 };
constexpr auto EnumNameTable(HorseAnimEventType) {
    using enum HorseAnimEventType;
    return engine::EnumTable<HorseAnimEventType>({{leftDeco, "leftDeco"},
                                                  {onIdle, "onIdle"},
                                                  {onPosingDone, "onPosingDone"},
                                                  {leaveDeco, "leaveDeco"}});
}

class HorseAnimEvents : public engine::StateBehaviour {
public:
    explicit HorseAnimEvents(HorseAnimEventType type = HorseAnimEventType::onIdle) : animEvent(type) {}

    HorseAnimEventType animEvent;

    // The decoration screen's notices (leftDeco, leaveDeco on entering; onPosingDone on leaving).
    static inline engine::Event<HorseAnimEventType> OnDecoEvent;

    void OnStateEnter(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                      int layer) override;
    void OnStateExit(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                     int layer) override;

    // Registers the four names with the state behaviour registry.
    static void RegisterAll();

private:
    PaddockHorse* Horse(engine::AnimatorRuntime& animator);
    bool m_lookedUp = false;
    PaddockHorse* m_horse = nullptr;
};

} // namespace UISystem
