// Feeds arbitrary text to the reader of the UI-state table (which screens and overlays each
// state shows); a broken table must give the entries it could read, never crash.
#include "game/ui/UIStateData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)UISystem::ParseUIStateTable(text, "fuzz");
    return 0;
}
