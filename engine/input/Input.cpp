/*
 * Turns platform events, which arrive at any moment, into one steady picture of touches, keys,
 * text and back presses per frame. The Queue methods only record; Sample then takes what belongs
 * to this frame, updates the fingers it tracks and rebuilds m_touches, which the getters read
 * until the next Sample. A press and a release of one finger are never merged into the same frame,
 * so short taps are not lost.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputStage.h"

#include <algorithm>
#include <memory>

namespace engine {

// Created on first use for a world. The services hold the shared pointers that keep the input and
// its stage alive, since the world's stage list does not own its entries.
Input& Input::Of(World& world) {
    if (Input* input = world.services().Get<Input>()) return *input;
    auto input = std::make_shared<Input>();
    auto stage = std::make_shared<InputStage>(*input);
    world.services().Provide<Input>(input);
    world.services().Provide<InputStage>(stage);
    world.AddStage(*stage);
    return *input;
}

const Touch* Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return nullptr;
    return &m_touches[static_cast<size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Finger 0 doubles as the mouse button. In its release frame the touch is still listed, so the
// phase must be checked as well.
bool Input::GetMouseButton() const {
    const Touch* t = FindTouch(0);
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}
bool Input::GetMouseButtonDown() const {
    const Touch* t = FindTouch(0);
    return t && t->phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp() const {
    const Touch* t = FindTouch(0);
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

void Input::SetScreenSize(int width, int height) {
    // Sizes of zero or less become 1, so the stored size is always positive.
    m_screenWidth = std::max(1, width);
    m_screenHeight = std::max(1, height);
}

void Input::QueueTouchDown(int fingerId, Vec2 position) {
    m_queue.push_back({fingerId, Kind::Down, position});
}
void Input::QueueTouchMove(int fingerId, Vec2 position) {
    m_queue.push_back({fingerId, Kind::Move, position});
}
void Input::QueueTouchUp(int fingerId, Vec2 position) {
    m_queue.push_back({fingerId, Kind::Up, position});
}
void Input::QueueTouchCancel(int fingerId) {
    m_queue.push_back({fingerId, Kind::Cancel, Vec2(0.0f)});
}

void Input::Reset() {
    m_queue.clear();
    m_fingers.clear();
    m_touches.clear();
    m_backQueued = 0;
    m_backThisFrame = false;
    m_textQueued.clear();
    m_textThisFrame.clear();
    m_keysQueued.clear();
    m_keysThisFrame.clear();
}

Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : m_fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void Input::Sample() {
    // One back press is reported per frame: two queued presses show up in two successive frames.
    m_backThisFrame = m_backQueued > 0;
    if (m_backQueued > 0) --m_backQueued;
    m_textThisFrame = std::move(m_textQueued);
    m_textQueued.clear();
    m_keysThisFrame = std::move(m_keysQueued);
    m_keysQueued.clear();
    // A handler may queue another link; that one waits for the next frame.
    std::vector<std::string> links = std::move(m_linksQueued);
    m_linksQueued.clear();
    for (const std::string& url : links)
        onDeepLink.Raise(url);

    // Fingers released last frame are gone now.
    std::erase_if(m_fingers, [](const Finger& f) { return !f.down; });
    struct Pending {
        int id;
        TouchPhase phase;
        Vec2 start;
        Vec2 position;
    };
    std::vector<Pending> frame;
    frame.reserve(m_fingers.size() + 1);
    // Held fingers begin as Stationary with start equal to position; the events below change that,
    // and the difference becomes the delta.
    for (const Finger& f : m_fingers)
        frame.push_back({f.id, TouchPhase::Stationary, f.position, f.position});
    auto find = [&](int id) -> Pending* {
        for (Pending& p : frame)
            if (p.id == id) return &p;
        return nullptr;
    };

    // Take queued events in order; a finger whose press or release was taken this frame leaves
    // its later events for the next frame (and so does every later event of that finger).
    std::vector<int> closed;
    std::deque<Queued> rest;
    for (const Queued& q : m_queue) {
        // For a tap queued as Down and Up together, the first frame reports Began and keeps the
        // Up, the second reports Ended, and in the third the finger is gone.
        if (std::find(closed.begin(), closed.end(), q.fingerId) != closed.end()) {
            rest.push_back(q);
            continue;
        }
        Pending* p = find(q.fingerId);
        switch (q.kind) {
        case Kind::Down:
            if (p) {
                // Already down: a second press is a move to the new point.
                p->position = q.position;
                if (p->phase == TouchPhase::Stationary) p->phase = TouchPhase::Moved;
            } else {
                frame.push_back({q.fingerId, TouchPhase::Began, q.position, q.position});
                closed.push_back(q.fingerId);
            }
            break;
        case Kind::Move:
            if (p) {
                p->position = q.position;
                if (p->phase == TouchPhase::Stationary) p->phase = TouchPhase::Moved;
            } // a move of a finger that is not down is dropped
            break;
        case Kind::Up:
        case Kind::Cancel:
            if (p) {
                if (p->phase == TouchPhase::Began) {
                    // Pressed this very frame: release on the next one.
                    rest.push_back(q);
                    break;
                }
                // A cancel carries no real position, so the finger keeps its last one.
                if (q.kind == Kind::Up) p->position = q.position;
                p->phase = q.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                closed.push_back(q.fingerId);
            }
            break;
        }
    }
    m_queue = std::move(rest);

    m_touches.clear();
    for (const Pending& p : frame) {
        // A finger that went from (5,5) to (9,5) and back within one frame has not moved, so it is
        // reported as Stationary.
        if (p.phase == TouchPhase::Moved && p.position == p.start) {
            m_touches.push_back({p.id, TouchPhase::Stationary, p.position, Vec2(0.0f)});
        } else {
            const Vec2 delta = p.phase == TouchPhase::Began ? Vec2(0.0f) : p.position - p.start;
            m_touches.push_back({p.id, p.phase, p.position, delta});
        }
        if (Finger* f = FindFinger(p.id)) {
            f->position = p.position;
            // A released finger stays tracked with `down` false until the next Sample erases it.
            f->down = p.phase != TouchPhase::Ended && p.phase != TouchPhase::Canceled;
        } else {
            m_fingers.push_back({p.id, p.position, true});
        }
        // Not cleared on release, so the mouse position stays where finger 0 was last seen.
        if (p.id == 0) m_mousePosition = p.position;
    }
    // GetTouch indexes therefore follow finger ids, not the order of the presses.
    std::sort(m_touches.begin(), m_touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

} // namespace engine
