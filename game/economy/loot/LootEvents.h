#pragma once
// The box animation's two hooks: leaving the opening step pays the box's coins, leaving the
// closing step reloads the timer. A state behaviour on states of the box's animation controller,
// registered by name ("LootEvents.timerBoxOpened", ...).
#include "engine/animation/StateBehaviour.h"
#include "engine/core/EnumNames.h"

#include <cstdint>

enum class LootEventType : int32_t {
    lootBoxOpened = 0,
    lootBoxRemoved = 1,
    timerBoxOpened = 2,
    timerBoxReload = 3
};

constexpr auto EnumNameTable(LootEventType) {
    using enum LootEventType;
    return engine::EnumTable<LootEventType>({{lootBoxOpened, "lootBoxOpened"},
                                             {lootBoxRemoved, "lootBoxRemoved"},
                                             {timerBoxOpened, "timerBoxOpened"},
                                             {timerBoxReload, "timerBoxReload"}});
}

class LootEvents : public engine::StateBehaviour {
public:
    explicit LootEvents(LootEventType type = LootEventType::lootBoxOpened) : animEvent(type) {}

    LootEventType animEvent;

    void OnStateExit(engine::AnimatorRuntime& animator, const engine::AnimatorStateInfo& state,
                     int layer) override;

    static void RegisterAll();
};
