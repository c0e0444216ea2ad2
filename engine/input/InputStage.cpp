/*
 * Samples the referenced Input at the start of each frame; the Input must outlive this stage.
 */
#include "engine/input/InputStage.h"

#include "engine/input/Input.h"

namespace engine {

void InputStage::BeforeFrame(World&) {
    m_input.Sample();
}

} // namespace engine
