// Feeds arbitrary bytes to the image decoder the renderer uses for packaged textures. A decoded
// image holds exactly width x height RGBA pixels within the decoder's size limit.
#include "engine/render/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = engine::DecodeImage(std::span<const uint8_t>(data, size));
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > engine::kMaxImageSide ||
        image->height > engine::kMaxImageSide ||
        image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        std::abort();
    return 0;
}
