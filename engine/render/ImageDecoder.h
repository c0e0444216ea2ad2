#pragma once
// Decodes a packaged picture (PNG, and whatever else the decoder reads) into RGBA pixels, rows
// bottom-up as GL wants them. Bounded: the picture's size is read from its header first and a
// side above kMaxImageSide is refused before any pixel memory is taken, so a small hostile file
// cannot ask for gigabytes. A plain function over bytes, shared by the renderer and the fuzzer.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kMaxImageSide = 8192;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height RGBA
};

// None when the bytes are not a picture or too large; `error` then says why.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

} // namespace engine
