/*
 * Decodes an encoded picture held in memory into bottom-up RGBA pixels with stb_image, checking
 * the size in its header before the full decode and giving an empty result plus optional text on
 * failure.
 */
#include "engine/render/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<DecodedImage> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // stb_image takes the length as an int, so a longer span is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return fail("no picture data");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return fail(stbi_failure_reason() ? stbi_failure_reason() : "not a picture");
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
    stbi_set_flip_vertically_on_load(1); // GL's rows run bottom-up, like our uv v
    // The final 4 forces four channels whatever the file holds: 200x100 pixels give 80000 bytes.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!pixels) return fail(stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded");
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace engine
