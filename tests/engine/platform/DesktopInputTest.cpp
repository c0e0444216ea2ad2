/*
 * Feeds hand-made pointer, wheel, key, focus and resize events to DesktopInput and checks what the
 * world's Input and Keyboard then report. Touch phases and key edges are read after Frame() has
 * run one step, while tilt and screen size are also read straight after the call. Each test gets a
 * fresh world and DesktopInput, already joined by SetUp().
 */
#include "engine/platform/DesktopInput.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Keyboard.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override { desktop.SetWorld(&world); }
    // BeginFrame() comes first so that events queued since the last step are in place when the
    // world runs.
    void Frame() {
        desktop.BeginFrame();
        world.RunFrame(0.02f, 0.02f);
    }
    Input& input() { return Input::Of(world); }
    // Declared before desktop, so it is destroyed after it and the pointer given in SetUp() stays
    // valid throughout.
    World world;
    DesktopInput desktop;
};

TEST_F(DesktopInputTest, MouseIsFingerZeroAndATapSpansTwoFrames) {
    desktop.OnPointerDown(0, {100, 50});
    // Down and up both arrive before a frame runs, yet the press must show in the first frame and
    // the release in the second; the touch is gone by the third.
    desktop.OnPointerUp(0, {100, 50});
    desktop.OnPointerDown(3, {10, 10}); // a real touch finger alongside
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown());
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().FindTouch(3)->phase, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonUp());
    Frame();
    EXPECT_EQ(input().FindTouch(0), nullptr);
}

TEST_F(DesktopInputTest, WheelPinchesTwoFingersApartAroundTheMouseThenLifts) {
    desktop.OnWheel(2.0f, {640, 360});
    Frame();
    ASSERT_NE(input().FindTouch(DesktopInput::kPinchFingerA), nullptr);
    EXPECT_EQ(input().FindTouch(DesktopInput::kPinchFingerA)->phase, TouchPhase::Began);
    // Finger B starts 80 pixels right of the mouse: 640 + 80 = 720.
    EXPECT_EQ(input().FindTouch(DesktopInput::kPinchFingerB)->position, Vec2(720, 360));
    Frame();
    const Touch* b = input().FindTouch(DesktopInput::kPinchFingerB);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->phase, TouchPhase::Moved);
    EXPECT_GT(b->deltaPosition.x, 0.0f); // wheel away from the user spreads: zoom in
    desktop.OnWheel(-3.0f, {640, 360});
    Frame();
    EXPECT_LT(input().FindTouch(DesktopInput::kPinchFingerB)->deltaPosition.x, 0.0f);
    // No more wheel events arrive, so the pinch times out; the two extra frames leave room for the
    // fingers to lift and disappear.
    for (int i = 0; i < DesktopInput::kPinchIdleFrames + 2; ++i)
        Frame();
    EXPECT_FALSE(desktop.pinching());
    EXPECT_EQ(input().FindTouch(DesktopInput::kPinchFingerA), nullptr);
}

TEST_F(DesktopInputTest, ArrowsTiltEscapeIsBackAndKeysReachTheKeyboard) {
    desktop.OnKey(PlatformKey::Left, true);
    Frame();
    EXPECT_FLOAT_EQ(input().acceleration().x, -DesktopInput::kTilt);
    desktop.OnKey(PlatformKey::D, true);
    EXPECT_FLOAT_EQ(input().acceleration().x, 0.0f); // both ways at once cancel out
    desktop.OnKey(PlatformKey::Left, false);
    EXPECT_FLOAT_EQ(input().acceleration().x, DesktopInput::kTilt);
    desktop.OnKey(PlatformKey::Escape, true);
    desktop.OnKey(PlatformKey::Space, true);
    // Pressed and released within one frame: down and held are still seen in that frame, and up
    // follows in the next.
    desktop.OnKey(PlatformKey::Space, false);
    Frame();
    EXPECT_TRUE(input().backPressed());
    Keyboard& keys = Keyboard::Of(world);
    EXPECT_TRUE(keys.GetKeyDown(Key::Space));
    EXPECT_TRUE(keys.GetKey(Key::Space));
    Frame();
    // Escape was never released, so back is reported for one frame per press, not for as long as
    // the key is held.
    EXPECT_FALSE(input().backPressed());
    EXPECT_TRUE(keys.GetKeyUp(Key::Space));
    EXPECT_FALSE(keys.GetKey(Key::Space));
    desktop.OnKey(PlatformKey::Down, true);
    Frame();
    EXPECT_TRUE(keys.GetKey(Key::Down));
    // Focus lost: keys released elsewhere never arrive, so everything lets go.
    desktop.OnFocus(false);
    Frame();
    EXPECT_FALSE(keys.GetKey(Key::Down));
    EXPECT_FLOAT_EQ(input().acceleration().x, 0.0f);
}

TEST_F(DesktopInputTest, ResizeSetsTheScreenForInputAndAWorldSwapKeepsWorking) {
    desktop.OnResized(800, 600);
    EXPECT_EQ(input().screenWidth(), 800);
    World second;
    desktop.SetWorld(&second);
    // The second world never saw a resize event; SetWorld() must hand it the size remembered from
    // 800 x 600.
    EXPECT_EQ(Input::Of(second).screenHeight(), 600);
    desktop.SetWorld(nullptr);
    desktop.OnPointerDown(0, {1, 1}); // no world: ignored, no crash
    desktop.OnResized(1280, 720);
}

} // namespace
