#pragma once
// One won reward line under the wheel: its icon and count (for example "x 20" beside a coin).
// Where its icon sits is where the reward starts its flight to the counter. A copy of the reward
// template, made and removed by the wheel.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

class WheelRewardEntry : public engine::Component {
public:
    // Authored.
    std::string prefixCount; // put before the count
    engine::Ref<engine::GameObject> txtCount;
    engine::Ref<engine::GameObject> imgIcon;

    // Run time.
    std::string id;
    int32_t count = 0;
    std::string icon;

    void VisitFields(engine::FieldArchive& a) override;
    void Set(const std::string& rewardId, const std::string& sprite, int32_t amount);
    // Screen position of the icon, where the reward's flight begins.
    engine::Vec2 GetAnchor() const;
};
