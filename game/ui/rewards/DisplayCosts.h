#pragma once
// A price label that tells at a glance whether the player can pay it: the value is written into
// both of its texts, and for a coin price the "available" look shows while the player has at
// least that many coins, the "too expensive" look otherwise (checked every frame, so it changes
// as coins land). Other currencies leave the looks as they are.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/services/IRewardDisplay.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace UISystem {

class DisplayCosts : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> objAvailable;
    engine::Ref<engine::GameObject> objTooExpensive;
    int32_t value = 0;
    FlyingObjectType currency = FlyingObjectType::coin;

    void VisitFields(engine::FieldArchive& a) override;
    void SetCosts(int32_t newValue, FlyingObjectType newCurrency);
    void UpdateStatus();

protected:
    void OnStarted() override;
    void OnFrame() override;
};

} // namespace UISystem
