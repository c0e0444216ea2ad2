#pragma once
// Turns desktop window events into the device input the game expects from a phone: the mouse is
// finger 0 and touch screens give their own fingers, the wheel pinches (two fingers spread or
// closed around the mouse over the next frames), the arrow keys and A/D tilt the device, Escape
// is the back button, typed text goes to input fields, and the keyboard keys are queued for the
// game. Owned by the app next to the window; pointed at the running world on every (re)start.
#include "engine/platform/PlatformEvents.h"

namespace engine {

class World;

class DesktopInput : public PlatformEventSink {
public:
    // Tilt of a held arrow key, in g along x (a phone tipped by about 27 degrees).
    static constexpr float kTilt = 0.45f;
    // Finger ids of the wheel's pinch, clear of real fingers (which count up from 1).
    static constexpr int kPinchFingerA = 100;
    static constexpr int kPinchFingerB = 101;
    static constexpr float kPinchStartSpread = 80.0f; // pixels from the centre to each finger
    static constexpr float kPinchPerStep = 1.15f;     // spread factor of one wheel step
    static constexpr int kPinchIdleFrames = 6;        // frames without wheel before the fingers lift

    void SetWorld(World* world);
    // Once per frame, before the world's frame: moves or lifts the wheel's pinch fingers.
    void BeginFrame();

    void OnPointerDown(int fingerId, Vec2 position) override;
    void OnPointerMove(int fingerId, Vec2 position) override;
    void OnPointerUp(int fingerId, Vec2 position) override;
    void OnPointerCancel(int fingerId) override;
    void OnWheel(float steps, Vec2 position) override;
    void OnKey(PlatformKey key, bool down) override;
    void OnText(const char* utf8) override;
    void OnResized(int width, int height) override;
    void OnFocus(bool focused) override;

    float tilt() const;
    bool pinching() const { return m_pinch.active; }

private:
    void ApplyTilt();
    World* m_world = nullptr;
    bool m_left = false, m_right = false;
    struct Pinch {
        bool active = false;
        bool justPressed = false;
        Vec2 centre{0.0f};
        float spread = kPinchStartSpread;
        float pendingSteps = 0.0f;
        int idleFrames = 0;
    } m_pinch;
};

} // namespace engine
