#pragma once
// The TrueType backend of FontLibrary: opens a font file held in memory at one pixel size through
// SDL2_ttf (no window or video needed). Only this folder sees SDL headers.
#include "engine/ui/FontLibrary.h"

#include <memory>
#include <string>

namespace engine {

// Null when the bytes are not a font SDL2_ttf can read (the reason is logged). boldBytes, when
// given and readable, is the face's bold cut: bold runs are measured with it instead of the
// synthetic bold.
std::unique_ptr<FontFace> OpenTtfFace(std::shared_ptr<const std::string> bytes, int pixelSize,
                                      const std::string& name,
                                      std::shared_ptr<const std::string> boldBytes = nullptr,
                                      const std::string& boldName = {});

} // namespace engine
