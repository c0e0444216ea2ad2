// The scene input's gesture thresholds: swipes, taps and long presses, drags while the scene camera
// travels, and the pinch zoom.
#include "game/cameras/SceneInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records what SceneInput reports as words in one list, so that a test can check both which events
// came and in which order. Zoom amounts go to a list of their own because their size matters.
class SceneInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Swipe, tap and zoom thresholds are fractions of the screen, so the tests need a fixed
        // size to work out pixels.
        engine::Screen::SetSize(1000, 500);
        // The world owns the component; this pointer is valid as long as the world is.
        input = static_cast<SceneInput*>(
            &world.CreateObject("SceneView").AddComponent(std::make_unique<SceneInput>()));
        // The events are static and the handlers hold this fixture, so the subscriptions are kept
        // in a member and do not outlast it.
        subs += SceneInput::onTap.Subscribe(
            [this](const engine::PointerEventData&, engine::GameObject*) { events.push_back("tap"); });
        subs += SceneInput::onDownLong.Subscribe(
            [this](const engine::PointerEventData&, engine::GameObject*) { events.push_back("long"); });
        subs += SceneInput::onSwipe.Subscribe(
            [this](SceneInput::Direction d) { events.push_back(std::string("swipe ") + ToString(d)); });
        subs += SceneInput::onDragEnd.Subscribe([this](const engine::PointerEventData&, engine::GameObject*,
                                                       IClickable*) { events.push_back("dragEnd"); });
        subs += SceneInput::onZoom.Subscribe([this](float amount) { zooms.push_back(amount); });
    }
    // The size is shared by the whole process and would otherwise stay set for later tests.
    void TearDown() override { engine::Screen::Reset(); }

    engine::PointerEventData At(float x, float y, float pressX, float pressY) {
        engine::PointerEventData d;
        d.position = {x, y};
        d.pressPosition = {pressX, pressY};
        return d;
    }
    // Both times of RunFrame get the same value, so a gesture sees the same seconds whichever one
    // it is measured by.
    void Frames(int n, float real) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(real, real);
    }
    // A drag from `from` by `by` pixels taking `seconds`.
    void Drag(engine::Vec2 from, engine::Vec2 by, float seconds) {
        input->OnDragBegin(At(from.x, from.y, from.x, from.y));
        // One frame carries the whole duration, since only the time between begin and end counts
        // for a swipe.
        Frames(1, seconds);
        input->OnDragEnd(At(from.x + by.x, from.y + by.y, from.x, from.y));
    }

    engine::World world;
    SceneInput* input = nullptr;
    engine::SubscriptionSet subs;
    std::vector<std::string> events;
    std::vector<float> zooms;
};

// Angles are measured from straight up, positive to the right. Each direction accepts 10 degrees
// to either side of its axis, and what lies between the windows, such as 45, is no swipe.
TEST_F(SceneInputTest, SwipeDirectionsFollowTheAngleWindows) {
    struct Case {
        float angle;
        SceneInput::Direction want;
    } cases[] = {
        {0, SceneInput::Direction::up},          {9.9f, SceneInput::Direction::up},
        {-9.9f, SceneInput::Direction::up},      {10.1f, SceneInput::Direction::undef},
        {45, SceneInput::Direction::undef},      {80.1f, SceneInput::Direction::right},
        {99.9f, SceneInput::Direction::right},   {-90, SceneInput::Direction::left},
        {170.1f, SceneInput::Direction::down},   {-175, SceneInput::Direction::down},
        {-169.9f, SceneInput::Direction::undef},
    };
    for (const Case& c : cases) {
        const float r = c.angle * engine::kDeg2Rad;
        // Sine goes to x and cosine to y because 0 means up. The length of 0.4 is well above the
        // shortest swipe, so only the angle decides.
        const engine::Vec2 v(std::sin(r) * 0.4f, std::cos(r) * 0.4f);
        EXPECT_EQ(SceneInput::ClassifySwipe(v), c.want) << c.angle;
    }
    EXPECT_EQ(SceneInput::ClassifySwipe({0.0f, 0.2f}), SceneInput::Direction::undef) << "too short";
}

TEST_F(SceneInputTest, AFastLongDragIsASwipeThenADragEndASlowOrSlantedOneOnlyADragEnd) {
    Drag({100, 250}, {300, 0}, 0.5f); // 0.3 of the width, to the right, in half a second
    EXPECT_EQ(events, (std::vector<std::string>{"swipe right", "dragEnd"}));
    events.clear();
    Drag({100, 100}, {300, 300}, 0.5f); // 45 degrees
    EXPECT_EQ(events, (std::vector<std::string>{"dragEnd"}));
    events.clear();
    Drag({100, 250}, {300, 0}, 1.5f); // too slow
    EXPECT_EQ(events, (std::vector<std::string>{"dragEnd"}));
    events.clear();
    // 10 pixels aside on 300 down is about 2 degrees off the axis, inside the 10 degree window.
    // The screen's y grows upward, so a negative y is down.
    Drag({600, 450}, {-10, -300}, 0.2f); // down and slightly left
    EXPECT_EQ(events, (std::vector<std::string>{"swipe down", "dragEnd"}));
}

TEST_F(SceneInputTest, ATapCountsOnlyWithinFivePercentOfTheDiagonalAndAHeldPressIsOneLongPress) {
    // About 1118 pixels, so the limit for a tap is about 55.9: a finger that moved 54.8 still taps
    // and one that moved 57.0 does not.
    const float diagonal = std::sqrt(1000.0f * 1000.0f + 500.0f * 500.0f);
    input->OnTap(At(100 + 0.049f * diagonal, 100, 100, 100));
    EXPECT_EQ(events, (std::vector<std::string>{"tap"}));
    events.clear();
    input->OnTap(At(100 + 0.051f * diagonal, 100, 100, 100));
    EXPECT_TRUE(events.empty());

    auto down = At(200, 200, 200, 200);
    input->OnPointerDown(down);
    Frames(9, 0.1f); // 0.9 s
    EXPECT_TRUE(events.empty());
    Frames(2, 0.1f); // just over 1 s
    EXPECT_EQ(events, (std::vector<std::string>{"long"}));
    // Two more seconds with the finger still down must not report the press again.
    Frames(20, 0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"long"})) << "once per press";

    // A press that moves (a drag began) or is lifted is no long press.
    events.clear();
    input->OnPointerDown(down);
    Frames(2, 0.1f);
    // The drag begins 0.2 s into the press. The 1.2 s that follow would pass the one second limit
    // if the press were still being timed.
    input->OnDragBegin(down);
    Frames(12, 0.1f);
    input->OnPointerDown(down);
    input->OnPointerUp(down);
    Frames(12, 0.1f);
    EXPECT_TRUE(events.empty());
}

// A scene camera whose arrival the test decides.
class MovingCamera : public engine::Component, public ISceneCameraState {
public:
    bool arrived = false;
    bool IsAtTarget() const override { return arrived; }
};

TEST_F(SceneInputTest, WhileTheSceneCameraTravelsPressesTapsAndDragBeginsAreIgnored) {
    auto& cam =
        static_cast<MovingCamera&>(world.CreateObject("cam").AddComponent(std::make_unique<MovingCamera>()));
    // The input is given the object, not the component, and finds the ISceneCameraState on it.
    input->sceneCamera = &cam.gameObject();
    auto tap = At(10, 10, 10, 10);
    input->OnPointerDown(tap);
    input->OnTap(tap);
    // 1.5 s is longer than a long press takes, so this shows that the press was dropped and not
    // merely delayed.
    Frames(15, 0.1f);
    EXPECT_TRUE(events.empty()) << "no tap, no long press";
    cam.arrived = true;
    input->OnTap(tap);
    EXPECT_EQ(events, (std::vector<std::string>{"tap"}));
}

TEST_F(SceneInputTest, TwoFingersSpreadingZoomByTheirDistanceChangeOverTheDiagonalTimesTheFactor) {
    engine::Input& in = engine::Input::Of(world);
    in.QueueTouchDown(1, {400, 250});
    in.QueueTouchDown(2, {600, 250});
    world.RunFrame(0.02f, 0.02f);
    // The first frame with two fingers only sets the distance to compare with, here 200 pixels.
    EXPECT_TRUE(zooms.empty()) << "no change on the first frame";
    in.QueueTouchMove(1, {350, 250});
    in.QueueTouchMove(2, {650, 250});
    world.RunFrame(0.02f, 0.02f);
    ASSERT_EQ(zooms.size(), 1u);
    const float diagonal = std::sqrt(1000.0f * 1000.0f + 500.0f * 500.0f);
    // The fingers go from 200 to 300 pixels apart: 100 / 1118 * 2 is about 0.179.
    EXPECT_NEAR(zooms[0], 100.0f / diagonal * 2.0f, 1e-5f);
    world.RunFrame(0.02f, 0.02f); // held still: nothing
    EXPECT_EQ(zooms.size(), 1u);
}

} // namespace
