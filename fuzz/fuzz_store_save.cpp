// Feeds arbitrary text to the store's save readers (current and old format). An accepted save
// must write back to a text that reads as the same state.
#include "game/store/StoreSave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)Store::ParseLegacyStoreSave(text);

    const Store::StoreSaveParse parsed = Store::ParseStoreSave(text);
    if (parsed.status != Store::StoreSaveStatus::ok) return 0;
    const Store::StoreSaveData& d = parsed.data;
    if (d.coins < 0 || d.diamonds < 0) std::abort();
    const std::string written =
        Store::FormatStoreSave(d.coins, d.diamonds, d.knownIDs, d.unlockedIDs, d.purchasedProducts);
    const Store::StoreSaveParse again = Store::ParseStoreSave(written);
    if (again.status != Store::StoreSaveStatus::ok || again.data.coins != d.coins ||
        again.data.diamonds != d.diamonds || again.data.knownIDs != d.knownIDs ||
        again.data.unlockedIDs != d.unlockedIDs || again.data.purchasedProducts != d.purchasedProducts)
        std::abort();
    return 0;
}
