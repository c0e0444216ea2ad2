// Feeds arbitrary text to the deep-link reader and the acceptance rule, and checks what an
// accepted link promises: a state inside the table, the state's part first, no more parts than
// the bound, and log text free of control characters.
#include "game/ui/DeepLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const std::string shown = UISystem::SanitizeForLog(url);
    for (char c : shown)
        if (static_cast<unsigned char>(c) < 0x20) std::abort();

    const auto link = UISystem::DeepLinkParser::Parse(url);
    if (!link) return 0;
    const int state = static_cast<int>(link->state);
    if (state < 0 || state > UISystem::kUIStateCount) std::abort();
    if (link->parameters.empty() || link->parameters.size() > UISystem::DeepLinkParser::kMaxParameters)
        std::abort();
    (void)link->Parameter(1);
    (void)link->Parameter(100);
    for (bool data1 : {false, true})
        for (bool stable : {false, true}) {
            const bool accepted = UISystem::DeepLinkPolicy::Accepts(link->state, data1, stable);
            if (accepted && (state < 1 || state >= UISystem::kUIStateCount)) std::abort();
        }
    return 0;
}
