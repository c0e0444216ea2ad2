// Feeds arbitrary bytes to the WAV reader that measures a sound's length.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto length = engine::WavLength(std::span<const uint8_t>(data, size));
    if (length && (!std::isfinite(*length) || *length < 0.0f)) std::abort();
    return 0;
}
