#pragma once
// The frame's pointer and device state: the touch list (the mouse is finger 0), the
// accelerometer, the back button and the screen size. One per world, found with Input::Of(world);
// it installs itself as the first BeforeFrame stage, so every component and the UI event system
// see the same touches for the whole frame.
//
// Drivers (the desktop loop, the headless scenario runner, tests) only queue what happened; the
// queue is turned into this frame's list at the start of the next frame. Per finger at most one
// press or release is taken per frame, so a press and a release queued together become a touch
// that begins on one frame and ends on the next, exactly as a real tap arrives.
#include "engine/core/FrameStage.h"
#include "engine/core/Math.h"

#include <deque>
#include <vector>

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};      // pixels, origin bottom-left
    Vec2 deltaPosition{0.0f}; // since the previous frame
};

class Input : public FrameStage {
public:
    static constexpr int kOrder = -200;
    // The world's input, created and installed on first use.
    static Input& Of(World& world);

    int order() const override { return kOrder; }
    void BeforeFrame(World&) override;

    // This frame.
    const std::vector<Touch>& touches() const { return m_touches; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch* GetTouch(int index) const;
    const Touch* FindTouch(int fingerId) const;
    // Finger 0 is the mouse's left button on a desktop.
    bool GetMouseButton() const;
    bool GetMouseButtonDown() const;
    bool GetMouseButtonUp() const;
    Vec2 mousePosition() const { return m_mousePosition; }
    // In g; x steers.
    Vec3 acceleration() const { return m_acceleration; }
    // Escape or the device back key, pressed this frame.
    bool backPressed() const { return m_backThisFrame; }
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    Vec2 screenSize() const { return Vec2(static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight)); }

    // Driver side: what happened since the last frame.
    void SetScreenSize(int width, int height);
    void SetAcceleration(const Vec3& g) { m_acceleration = g; }
    void QueueBack() { ++m_backQueued; }
    void QueueTouchDown(int fingerId, Vec2 position);
    void QueueTouchMove(int fingerId, Vec2 position);
    void QueueTouchUp(int fingerId, Vec2 position);
    void QueueTouchCancel(int fingerId);
    // True while a press or release is still waiting for a frame.
    bool hasQueuedTouches() const { return !m_queue.empty(); }
    // Forget every finger and queued event (app pause, scene reset in tests).
    void Reset();

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Queued {
        int fingerId;
        Kind kind;
        Vec2 position;
    };
    struct Finger {
        int id;
        Vec2 position;
        bool down;
    };
    Finger* FindFinger(int id);

    std::deque<Queued> m_queue;
    std::vector<Finger> m_fingers; // fingers that are down after the last frame
    std::vector<Touch> m_touches;
    Vec2 m_mousePosition{0.0f};
    Vec3 m_acceleration{0.0f, 0.0f, -1.0f};
    int m_backQueued = 0;
    bool m_backThisFrame = false;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
};

} // namespace engine
