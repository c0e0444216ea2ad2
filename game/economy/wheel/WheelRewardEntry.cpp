/*
 * Puts a reward into its line, keeping the plain values beside the formatted text, and says where
 * on screen the icon sits.
 */
#include "game/economy/wheel/WheelRewardEntry.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/UiWidgetAccess.h"

void WheelRewardEntry::VisitFields(engine::FieldArchive& a) {
    a("prefixCount", prefixCount);
    a("txtCount", txtCount);
    a("imgIcon", imgIcon);
}

void WheelRewardEntry::Set(const std::string& rewardId, const std::string& sprite, int32_t amount) {
    id = rewardId;
    icon = sprite;
    count = amount;
    UISystem::UiWidgetAccess::SetSprite(imgIcon.get(), sprite);
    UISystem::UiWidgetAccess::SetText(txtCount.get(), prefixCount + std::to_string(amount));
}

engine::Vec2 WheelRewardEntry::GetAnchor() const {
    // When no icon image is set, the line's own object supplies the position, so the flight still
    // has a start.
    const engine::GameObject* go = imgIcon.get() ? imgIcon.get() : &gameObject();
    const engine::Vec3 p = go->transform().position();
    return {p.x, p.y};
}
