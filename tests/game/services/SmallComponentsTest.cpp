// The small scene helpers: template copies in place, one copy per name across scenes, a pinned
// follower, and objects that show only while offline.
#include "game/services/components/SmallComponents.h"
#include "game/core/services/IOnlineTester.h"
#include "game/services/components/Instantiater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Compares each axis on its own with an absolute tolerance, so angles must be expected in the form
// the transform returns them: 359.9999 would not pass for 0.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SmallComponentsTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(0.02f, 0.02f);
    }
};

// With a parent, the copy's local pose is reset, not carried over: the template's (3, 4, 5),
// 90-degree turn and scale 2 become zero and 1, so its world position is the parent's (10, 0, 0).
// The third argument sets whether the copy is active, and without a fourth it takes the template's
// name.
TEST_F(SmallComponentsTest, ACopyUnderAParentSitsAtItsOriginAndOneWithoutKeepsItsPose) {
    engine::GameObject& original = world->CreateObject("Template");
    original.transform().SetLocalPosition({3, 4, 5});
    original.transform().SetLocalEulerAngles({0, 90, 0});
    original.transform().SetLocalScale({2, 2, 2});
    engine::GameObject& parent = world->CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});

    engine::GameObject& placed = Instantiater::Instantiate(original, &parent.transform(), false, "Copy");
    EXPECT_EQ(placed.name(), "Copy");
    EXPECT_FALSE(placed.activeSelf());
    ExpectNear(placed.transform().position(), {10, 0, 0});
    ExpectNear(placed.transform().localScale(), {1, 1, 1});
    ExpectNear(placed.transform().localEulerAngles(), {0, 0, 0});

    engine::GameObject& loose = Instantiater::Instantiate(original, nullptr, true);
    EXPECT_EQ(loose.name(), "Template");
    ExpectNear(loose.transform().position(), {3, 4, 5});
    ExpectNear(loose.transform().localScale(), {2, 2, 2});
}

TEST_F(SmallComponentsTest, OnlyTheFirstObjectOfANameSurvivesTheNextScene) {
    engine::GameObject& first = world->CreateObject("X");
    first.AddComponent<OneInstance>();
    first.AddComponent<DontDestroy>();
    Frames(1);
    engine::Scene& next = world->CreateScene("Next");
    world->SetActiveScene(next);
    // The copy is freed by the frame that removes it, so it is watched through a weak handle.
    engine::GameObject& secondObject = world->CreateObject("X");
    // This object lives in the new active scene under the same name. One frame is enough for
    // OneInstance to remove it, while the earlier object is kept and is what Find returns.
    secondObject.AddComponent<OneInstance>();
    const engine::Ref<engine::GameObject> second = &secondObject;
    Frames(1);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_FALSE(first.isDestroyed());
    EXPECT_EQ(world->Find("X"), &first);
}

// A cleared flag means the axis is written as 0, not left alone: the follower starts at (5, 5, 5)
// and ends at the origin, though the leader is elsewhere.
TEST_F(SmallComponentsTest, AFollowerWithEveryFlagClearedIsPinnedToTheOrigin) {
    engine::GameObject& leader = world->CreateObject("Leader");
    leader.transform().SetPosition({1, 2, 3});
    leader.transform().SetEulerAngles({10, 20, 30});
    engine::GameObject& follower = world->CreateObject("Follower");
    follower.transform().SetPosition({5, 5, 5});
    auto& sync = world->CreateObject("Sync").AddComponent<TransformSynchronizer>();
    sync.transformToSynch = &follower;
    sync.transformToSynchWith = &leader;
    Frames(1);
    ExpectNear(follower.transform().position(), {0, 0, 0});
    ExpectNear(follower.transform().eulerAngles(), {0, 0, 0});
    // Setting just the Y flags lets that axis through: (1, 2, 3) gives (0, 2, 0), and of the turn
    // (10, 20, 30) the 20 about Y.
    sync.syncPositionY = sync.syncRotationY = true;
    Frames(1);
    ExpectNear(follower.transform().position(), {0, 2, 0});
    EXPECT_NEAR(follower.transform().eulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(SmallComponentsTest, OfflineObjectsShowFromTheFirstFrameWithoutANetwork) {
    engine::GameObject& banner = world->CreateObject("Banner");
    engine::GameObject& offlineNote = world->CreateObject("OfflineNote");
    // No type is set here, so the default has to act as the opposite of offline: with no
    // IOnlineTester provided, the banner hides.
    auto& online = world->CreateObject("Online").AddComponent<ConditionalActive>();
    online.objects = {&banner};
    auto& offline = world->CreateObject("Offline").AddComponent<ConditionalActive>();
    offline.type = ConditionalActiveType::offline;
    offline.objects = {&offlineNote};
    Frames(1);
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_TRUE(offlineNote.activeSelf());

    struct Net : IOnlineTester {
        bool online() const override { return true; }
    };
    // The service arrives after a frame has already run without it, so the components must ask
    // again rather than keep their first answer.
    world->services().Provide<IOnlineTester>(std::make_shared<Net>());
    Frames(1);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_FALSE(offlineNote.activeSelf());
}

} // namespace
