/*
 * Checks queued input as a game reads it after whole world frames. Events are queued first,
 * RunFrame then turns them into touches, mouse state, text and keys, and the next frame replaces
 * what was there for one frame.
 */
#include "engine/input/Input.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
std::vector<TouchPhase> Phases(const Input& in) {
    std::vector<TouchPhase> out;
    for (const Touch& t : in.touches())
        out.push_back(t.phase);
    return out;
}
} // namespace

TEST(Input, ATapQueuedAtOnceBeginsAndEndsOnConsecutiveFrames) {
    World world;
    Input& in = Input::Of(world);
    in.QueueTouchDown(0, {10, 20});
    // The up is queued before the down has been shown, so it has to wait: Began in frame one,
    // Ended in frame two, no touch in frame three.
    in.QueueTouchUp(0, {10, 20});
    world.RunFrame(0.02f);
    EXPECT_EQ(Phases(in), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_EQ(in.mousePosition(), Vec2(10, 20));
    world.RunFrame(0.02f);
    EXPECT_EQ(Phases(in), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_TRUE(in.GetMouseButtonUp());
    world.RunFrame(0.02f);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, MovesStationaryDeltasAndSeveralFingers) {
    World world;
    Input& in = Input::Of(world);
    in.QueueTouchDown(0, {0, 0});
    in.QueueTouchDown(3, {100, 100});
    world.RunFrame(0.02f);
    in.QueueTouchMove(0, {5, 0});
    in.QueueTouchMove(0, {8, 4}); // several moves in one frame add up
    world.RunFrame(0.02f);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0)->phase, TouchPhase::Moved);
    // Measured from the previous frame's position (0, 0), so it is (8, 4) and not the last step's
    // (3, 4).
    EXPECT_EQ(in.GetTouch(0)->deltaPosition, Vec2(8, 4));
    EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Stationary);
    // GetTouch goes by index and FindTouch by finger id: with two touches index 5 is past the end,
    // yet finger 3 is found.
    EXPECT_EQ(in.GetTouch(5), nullptr);
    in.QueueTouchMove(7, {1, 1}); // a finger that is not down
    in.QueueTouchCancel(3);
    world.RunFrame(0.02f);
    EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Canceled);
    EXPECT_EQ(in.FindTouch(7), nullptr);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Stationary);
}

TEST(Input, BackTextAndDeepLinksLastOneFrame) {
    World world;
    Input& in = Input::Of(world);
    std::vector<std::string> links;
    auto sub = in.onDeepLink.Subscribe([&](const std::string& url) { links.push_back(url); });
    in.QueueBack();
    in.QueueText("ab");
    in.QueueEditKey(EditKey::Return);
    in.QueueDeepLink("hoofline://worldMap");
    world.RunFrame(0.02f);
    EXPECT_TRUE(in.backPressed());
    EXPECT_EQ(in.typedText(), "ab");
    EXPECT_EQ(in.editKeys(), std::vector<EditKey>{EditKey::Return});
    EXPECT_EQ(links, std::vector<std::string>{"hoofline://worldMap"});
    world.RunFrame(0.02f);
    EXPECT_FALSE(in.backPressed());
    EXPECT_TRUE(in.typedText().empty());
    // The vector is not cleared between frames, so one entry means the link was not delivered
    // again.
    EXPECT_EQ(links.size(), 1u);
}
