// Feeds arbitrary text to the readers of typed values kept in the key-value store: local
// date-times ("yyyy-MM-dd HH:mm:ss", and the XML form of the timer box), whole numbers and the
// signed 64-bit tick counts of the session keys. A date that reads must write back to itself.
#include "engine/core/DateTime.h"
#include "engine/core/Format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto date = engine::DateTime::ParseInvariant(text)) {
        const auto again = engine::DateTime::ParseInvariant(date->ToInvariantString());
        if (!again || *again != *date) std::abort();
    }
    (void)engine::DateTime::ParseXml(text);
    (void)engine::TryParseInt(text);
    if (const auto ticks = engine::TryParseInt64(text)) {
        (void)engine::DateTime::FromBinary(*ticks);
        (void)engine::DateTime::FromUnixSeconds(*ticks);
        (void)engine::TimeSpan::FromTicks(*ticks).TotalSeconds();
    }
    return 0;
}
