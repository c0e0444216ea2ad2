#pragma once
// The few keyboard keys a desktop player uses beyond touches and tilt: held, pressed this frame
// and released this frame. The engine only names keys; the game decides what they do (space
// jumps, the down arrow brakes). One per world (Keyboard::Of), sampled in the input step right
// after the touches; drivers queue presses and releases like touches, so a press and a release
// queued together still give one frame held.
#include "engine/core/FrameStage.h"

#include <array>
#include <cstddef>
#include <deque>

namespace engine {

class World;

enum class Key { Space, Up, Down, Left, Right, A, D, Enter, Escape, W, Count };

class Keyboard : public FrameStage {
public:
    static constexpr int kOrder = -195; // after the touches, before the UI's pointer work
    static Keyboard& Of(World& world);

    bool GetKey(Key key) const { return m_held[Index(key)]; }
    bool GetKeyDown(Key key) const { return m_down[Index(key)]; }
    bool GetKeyUp(Key key) const { return m_up[Index(key)]; }

    void QueueKey(Key key, bool down) { m_queue.push_back({key, down}); }
    // Releases every key (focus lost, app pause).
    void ReleaseAll();

    int order() const override { return kOrder; }
    void BeforeFrame(World&) override { Sample(); }
    void Sample();

private:
    static std::size_t Index(Key key) {
        return static_cast<size_t>(key) < kCount ? static_cast<size_t>(key) : 0;
    }
    static constexpr std::size_t kCount = static_cast<size_t>(Key::Count);
    struct Queued {
        Key key;
        bool down;
    };
    std::deque<Queued> m_queue;
    std::array<bool, kCount> m_held{}, m_down{}, m_up{};
};

} // namespace engine
