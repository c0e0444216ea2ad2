/*
 * Works out how long an icon's flight lasts, maps flight progress to a position, and hands the
 * reward share to its callback at most once. The delivered flag ties this together: Deliver sets
 * it, and the destructor reads it, so only an icon still holding its share pays out on
 * destruction.
 */
#include "game/ui/rewards/RewardIcon.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace UISystem {

namespace {
constexpr float kTimeToFlyMax = 1.2f; // seconds across the whole screen diagonal

const char* TypeName(FlyingObjectType type) {
    switch (type) {
    case FlyingObjectType::undef:
        return "undef";
    case FlyingObjectType::coin:
        return "coin";
    case FlyingObjectType::booster:
        return "booster";
    case FlyingObjectType::unlock:
        return "unlock";
    case FlyingObjectType::courseEndDoubleCoin:
        return "courseEndDoubleCoin";
    case FlyingObjectType::COUNT:
        return "COUNT";
    }
    return "undef";
}
} // namespace

RewardIcon::RewardIcon(FlyingObjectType type_, BaseRewardData data_, engine::Vec2 start, engine::Vec2 target,
                       float counter_, float waitEndDuration_, float screenDiagonal, uint64_t group_)
    : type(type_), data(std::move(data_)), startPos(start), targetPos(target), position(start),
      counter(counter_), waitEndDuration(waitEndDuration_), group(group_) {
    // A zero or negative diagonal would spoil the division, so 1 stands in. On a diagonal of 1000,
    // a path of 500 takes 500 / 1000 * 1.2 = 0.6 seconds.
    const float diagonal = screenDiagonal > 0.0f ? screenDiagonal : 1.0f;
    flyDuration = glm::length(target - start) / diagonal * kTimeToFlyMax;
}

RewardIcon::~RewardIcon() {
    if (delivered) return;
    engine::Log::Error("RewardIcon.OnDestroy: destroyed before delivered - " + data.id + " of type " +
                       TypeName(type));
    // Its share is still credited: a reward is never lost on the way.
    Deliver(true);
}

void RewardIcon::SetProgress(float p) {
    position.x = startPos.x + std::clamp(p, 0.0f, 1.0f) * (targetPos.x - startPos.x);
    position.y = startPos.y + std::min(p * p, 1.0f) * (targetPos.y - startPos.y);
}

bool RewardIcon::Deliver(bool last) {
    if (delivered) return false;
    // Set before the callback runs, so a callback that leads back here finds the share already
    // credited.
    delivered = true;
    if (data.callback) data.callback(data, last);
    return true;
}

} // namespace UISystem
