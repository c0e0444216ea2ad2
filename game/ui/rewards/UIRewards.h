#pragma once
// The flying-reward display: every reward the game pays (course coins, care coins, wheel and box
// prizes) becomes a burst of small icons that fly from where it was won to the counter that
// receives it, and is credited piece by piece as they land. It is the world's reward display
// service while it lives.
//
// Nothing in flight is ever lost: when the app pauses or quits, the scene changes or the display
// itself goes away, every icon still on the way is credited at once, each exactly once, and the
// last one of each reward reports `last` so the balance is saved. `last` is judged per reward
// (per callback), so coins landing while a booster still flies still save the balance.
#include "engine/core/Component.h"
#include "game/core/services/IRewardDisplay.h"
#include "game/ui/rewards/RewardIcon.h"

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace engine {
class Scene;
}

namespace UISystem {

class UIRewards : public engine::Component, public IRewardDisplay {
public:
    static constexpr float timeToFlyMax = 1.2f;
    static constexpr float percentageLinearFlight = 0.2f;
    static constexpr float randRadius = 20.0f;
    static constexpr float timeBetweenItems = 0.1f;
    // Without authored pop and shrink animations the display times them itself.
    static constexpr float growDuration = 0.15f;
    static constexpr float shrinkDuration = 0.15f;

    // Authored.
    int32_t maxValuePerCoin = 3;
    int32_t maxAtOnce = 20;
    engine::Vec2 screenSize{1280.0f, 720.0f};
    float iconSize = 44.0f;

    void VisitFields(engine::FieldArchive& a) override;

    // The values of the icons a reward of `value` is split into.
    static std::vector<int32_t> Split(FlyingObjectType type, int32_t value, int32_t maxValuePerCoin,
                                      int32_t maxAtOnce);

    void Generate(FlyingObjectType type, BaseRewardData data, engine::Vec2 start, engine::Vec2 target);
    // One icon carrying the whole value (boosters).
    void GenerateSingle(FlyingObjectType type, BaseRewardData data, engine::Vec2 start, engine::Vec2 target);
    bool OnTheWay(FlyingObjectType type) const;
    // Credits every icon still on the way at once; the final icon of each reward reports last.
    void CollectAll();
    bool isEmpty() const { return m_objects.empty(); }
    const std::vector<std::unique_ptr<RewardIcon>>& objects() const { return m_objects; }
    // Value of the icons not yet delivered.
    int32_t ValueInFlight() const override;

    float screenDiagonal() const;
    engine::Vec2 standardOrigin() const { return m_origin; }
    // Icons not yet delivered.
    int32_t IconsInFlight() const override;
    // Where icons of a kind fly to (the coin counter, the booster panel); set by the counters.
    void SetTarget(FlyingObjectType type, engine::Vec2 target) override;
    engine::Vec2 TargetOf(FlyingObjectType type) const;

    void Step(float deltaTime);

    // IRewardDisplay
    void Fly(RewardFlight flight) override;
    engine::Event<FlyingObjectType, bool>& FlyEvent() override { return m_flyEvent; }
    engine::Event<>& onEmpty() { return m_onEmpty; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;
    void OnDestroyed() override;

private:
    void Add(FlyingObjectType type, BaseRewardData data, engine::Vec2 start, engine::Vec2 target,
             uint64_t group);
    bool GroupOnTheWay(uint64_t group, const RewardIcon* except) const;
    void Remove(size_t index);
    // The icon's image below the display at its position and scale (only when the display is a
    // widget: a bare display in a test flies without images).
    void ShowIcon(RewardIcon& icon, float scale);
    void HideIcon(RewardIcon& icon);
    void ClearIcons();

    std::vector<std::unique_ptr<RewardIcon>> m_objects;
    std::array<engine::Vec2, static_cast<size_t>(FlyingObjectType::COUNT)> m_targets{};
    std::array<bool, static_cast<size_t>(FlyingObjectType::COUNT)> m_hasTarget{};
    engine::Event<FlyingObjectType, bool> m_flyEvent;
    engine::Event<> m_onEmpty;
    std::mt19937 m_random{20u};
    uint64_t m_nextGroup = 1;
    const engine::Scene* m_scene = nullptr;
    engine::Vec2 m_origin{640.0f, 360.0f};
    bool m_provided = false;
};

} // namespace UISystem
