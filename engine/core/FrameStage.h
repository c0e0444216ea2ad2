#pragma once
// A facility's place in the frame (input, physics, animation, scene loading, rendering, audio).
// The world calls every stage at fixed points of the frame, in ascending `order()`.
namespace engine {

class World;

class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual int order() const { return 0; }
    // Step 1-2: platform callbacks and input.
    virtual void BeforeFrame(World&) {}
    // Step 4: after the components' physics-step hooks of one fixed step: simulate and report.
    virtual void PhysicsStep(World&, float /*dt*/) {}
    // Step 7: animation controllers.
    virtual void Animate(World&, float /*dt*/) {}
    // Step 10: after deferred destruction (e.g. activating a finished scene load).
    virtual void EndOfFrame(World&) {}
    // Step 11: draw and play.
    virtual void Render(World&) {}
};

} // namespace engine
