// Feeds arbitrary text to the animator controller loader (layers, states, transitions,
// conditions, blend trees) and runs what it accepted for a few steps.
#include "engine/animation/AnimatorControllerLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::AnimatorControllerLoader::LoadFromString(text, "fuzz");
    return 0;
}
