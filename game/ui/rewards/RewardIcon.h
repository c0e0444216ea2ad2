#pragma once
// One flying reward icon: it waits for its turn, pops in, flies a curve to its counter, credits
// its share of the reward on arrival and shrinks away. An icon never takes its value with it:
// destroyed before it arrived, it delivers itself (and says so in the log), so a reward is never
// lost to a scene change or a torn-down display.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/rewards/BaseRewardData.h"

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
}

namespace UISystem {

class RewardIcon {
public:
    enum class State : int32_t { wait = 0, grow = 1, fly = 2, shrink = 3, waitEnd = 4 };

    RewardIcon(FlyingObjectType type, BaseRewardData data, engine::Vec2 start, engine::Vec2 target,
               float counter, float waitEndDuration, float screenDiagonal, uint64_t group);
    ~RewardIcon();
    RewardIcon(const RewardIcon&) = delete;
    RewardIcon& operator=(const RewardIcon&) = delete;

    // x follows p linearly, y by p squared: the icon rises or falls faster towards the end.
    void SetProgress(float p);
    // Credits this icon's record once; false when it was delivered before.
    bool Deliver(bool last);

    FlyingObjectType type = FlyingObjectType::undef;
    BaseRewardData data;
    engine::Vec2 startPos{0.0f};
    engine::Vec2 targetPos{0.0f};
    engine::Vec2 position{0.0f};
    float counter = 0.0f;
    float waitEndDuration = 0.0f;
    float flyDuration = 0.0f;
    State state = State::wait;
    bool delivered = false;
    // Icons split from one reward share a group: `last` is reported per reward, not per screen.
    uint64_t group = 0;
    // What the player sees of it: an image below the display, made when the icon pops in.
    engine::Ref<engine::GameObject> view;
};

} // namespace UISystem
