#pragma once
// The input step of the frame: samples the world's Input before anything else runs in
// BeforeFrame, so the UI event system (a later stage of the same step) and every component's
// hooks see this frame's touches. Owned by the world's services next to its Input.
#include "engine/core/FrameStage.h"

namespace engine {

class Input;

class InputStage : public FrameStage {
public:
    static constexpr int kOrder = -200;
    explicit InputStage(Input& input) : m_input(input) {}
    int order() const override { return kOrder; }
    void BeforeFrame(World&) override;

private:
    Input& m_input;
};

} // namespace engine
