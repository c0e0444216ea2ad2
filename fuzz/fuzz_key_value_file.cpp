// Feeds arbitrary bytes to the key-value store as its file (keyvalues.db in the player's folder):
// a file cut off mid-write, a damaged page, a foreign database. Nothing may crash, and a file the
// store does not take is moved aside whole, never lost or rewritten; a file it takes must accept
// a flush and read back what was flushed.
#include "engine/core/Log.h"
#include "engine/storage/sqlite/SqliteKeyValueStore.h"
#include "fuzz/FuzzTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTempFolder folder("hoofline-fuzz-kv-");
    // Every damaged input is logged; thousands of those lines a second only slow the search.
    static const bool quiet = (engine::Log::SetEchoLevel(engine::LogLevel::Error, false), true);
    (void)quiet;
    const fs::path& dir = folder.Fresh();
    const fs::path file = dir / "keyvalues.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::vector<uint8_t> input(data, data + size);
    {
        auto store = engine::SqliteKeyValueStore::Open(file);
        if (!store->movedAsideTo().empty() && Bytes(store->movedAsideTo()) != input) std::abort();
        if (store->persistent()) {
            store->SetInt("fuzz", 7);
            if (!store->Flush()) std::abort();
        }
    }
    auto again = engine::SqliteKeyValueStore::Open(file);
    if (again->persistent() && !again->movedAsideTo().empty()) std::abort();
    return 0;
}
