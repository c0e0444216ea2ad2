// Feeds arbitrary bytes to the language-table reader, then exercises what the game does with a
// table it accepted: lookups, the character set and writing it back out (which must read again).
#include "game/services/LocaFormat.h"
#include "game/services/kestrin/LanguageTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const KestrinTools::LanguageTableParse parsed = KestrinTools::ParseLanguageTable(bytes);
    if (!parsed.table) return 0;

    const KestrinTools::LanguageTable& table = *parsed.table;
    for (const auto& group : table.groups()) {
        for (const auto& [id, text] : group.entries()) {
            const std::string* found = table.Find(group.group() + "." + id);
            if (!found) continue; // ids containing "." cannot be reached by key
            (void)ConvertLocaMarkup(*found, "1.0");
            (void)FormatLocaText(*found, {"a", "{0}"});
        }
    }
    (void)table.CollectUniqueCharacters();

    // Whatever was accepted must survive a round trip through the writer.
    const std::string written = KestrinTools::WriteLanguageTable(table);
    const KestrinTools::LanguageTableParse again = KestrinTools::ParseLanguageTable(written);
    if (written.size() <= KestrinTools::kMaxLanguageTableBytes && !again.table) std::abort();
    return 0;
}
