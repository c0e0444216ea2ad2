// Feeds arbitrary text to the timer box's stored record (the XML kept under "boxtimer"). Nothing
// may crash, and a record that reads must write back to a text that reads as the same record.
#include "game/economy/loot/BoxTimerSaveData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto record = BoxTimerSaveData::FromXml(text, error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = BoxTimerSaveData::FromXml(record->ToXml(), error);
    if (!again || !(*again == *record)) std::abort();
    return 0;
}
