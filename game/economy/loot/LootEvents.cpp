/*
 * Carries the end of an animation step over to the running BoxTimer. Each behaviour holds one
 * event type, and RegisterAll offers one named factory per type.
 */
#include "game/economy/loot/LootEvents.h"

#include "game/economy/loot/BoxTimer.h"

#include <memory>
#include <string>

// The two lootBox types fall through without effect, as does an exit after the timer has gone.
void LootEvents::OnStateExit(engine::AnimatorRuntime&, const engine::AnimatorStateInfo&, int) {
    BoxTimer* timer = BoxTimer::instance();
    if (!timer) return;
    if (animEvent == LootEventType::timerBoxOpened)
        timer->OnOpened();
    else if (animEvent == LootEventType::timerBoxReload)
        timer->OnReload();
}

void LootEvents::RegisterAll() {
    for (LootEventType type : {LootEventType::lootBoxOpened, LootEventType::lootBoxRemoved,
                               LootEventType::timerBoxOpened, LootEventType::timerBoxReload})
        engine::StateBehaviourRegistry::Register("LootEvents." + std::string(engine::ToName(type)),
                                                 [type] { return std::make_unique<LootEvents>(type); });
}
