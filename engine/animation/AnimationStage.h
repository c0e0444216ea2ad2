#pragma once
// The animation facility of a world: once per frame, after the timed routines and before the
// after-frame hooks, it evaluates every live Animator and ClipPlayer in the order they were
// made (game time, or real time for those that ask for it), so poses are final for the
// after-frame hooks. One per world: Install() creates it, provides it as a service and adds it
// to the frame; the world's services own it. Components that come alive or go away during the
// evaluation are picked up next frame / skipped at once.
#include "engine/core/FrameStage.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class Component;
class World;

class AnimationStage : public FrameStage {
public:
    static AnimationStage& Install(World& world);
    static AnimationStage* Of(World& world);

    void Animate(World& world, float dt) override;

    // Used by Animator and ClipPlayer.
    void Register(Component& animated);
    void Unregister(Component& animated);
    size_t count() const { return m_animated.size(); }

private:
    std::map<uint64_t, Component*> m_animated; // by serial: the order they were made
    std::vector<Handle> m_snapshot;            // reused each frame
};

} // namespace engine
