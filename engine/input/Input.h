#pragma once
// The frame's pointer and device state: the touch list (the mouse is finger 0), the
// accelerometer, the back button, typed text, deep links and the screen size. One per world,
// found with Input::Of(world), which also installs the InputStage that samples it first thing in
// every frame, so every component and the UI event system see the same touches all frame long.
//
// Drivers (the desktop loop, the headless scenario runner, tests) only queue what happened; the
// queue is turned into this frame's list at the start of the next frame. Per finger at most one
// press or release is taken per frame, so a press and a release queued together become a touch
// that begins on one frame and ends on the next, exactly as a real tap arrives.
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <deque>
#include <string>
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

// Editing keys an input field listens to (the text itself arrives as UTF-8).
enum class EditKey { Backspace, Return };

class Input {
public:
    // The world's input, created (with its InputStage) on first use.
    static Input& Of(World& world);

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
    // UTF-8 text typed since the last frame, and the editing keys, in the order they came.
    const std::string& typedText() const { return m_textThisFrame; }
    const std::vector<EditKey>& editKeys() const { return m_keysThisFrame; }
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    Vec2 screenSize() const {
        return Vec2(static_cast<float>(m_screenWidth), static_cast<float>(m_screenHeight));
    }
    // The URL the app was launched with ("" when none).
    const std::string& launchUrl() const { return m_launchUrl; }
    // Raised in the input step for every deep link that arrived while running.
    Event<const std::string&> onDeepLink;

    // Driver side: what happened since the last frame.
    void SetScreenSize(int width, int height);
    void SetAcceleration(const Vec3& g) { m_acceleration = g; }
    void SetLaunchUrl(std::string url) { m_launchUrl = std::move(url); }
    void QueueBack() { ++m_backQueued; }
    void QueueText(std::string_view utf8) { m_textQueued.append(utf8); }
    void QueueEditKey(EditKey key) { m_keysQueued.push_back(key); }
    void QueueDeepLink(std::string url) { m_linksQueued.push_back(std::move(url)); }
    void QueueTouchDown(int fingerId, Vec2 position);
    void QueueTouchMove(int fingerId, Vec2 position);
    void QueueTouchUp(int fingerId, Vec2 position);
    void QueueTouchCancel(int fingerId);
    // True while a press or release is still waiting for a frame.
    bool hasQueuedTouches() const { return !m_queue.empty(); }
    // Forget every finger and queued event (app pause, scene reset in tests).
    void Reset();

    // Turns the queue into this frame's state; the InputStage calls it once per frame.
    void Sample();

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
    std::string m_textQueued;
    std::string m_textThisFrame;
    std::vector<EditKey> m_keysQueued;
    std::vector<EditKey> m_keysThisFrame;
    std::vector<std::string> m_linksQueued;
    std::string m_launchUrl;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
};

} // namespace engine
