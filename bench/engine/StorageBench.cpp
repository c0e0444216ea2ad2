// Cost of saving: one flush of 1000 changed keys into a store that already holds them, the
// pattern of a game that writes its state often and flushes at a checkpoint.
#include "engine/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Times only Flush on a SQLite-backed store: each round rewrites the keys with the clock paused,
// then resumes it for the flush. The database sits in a temp directory named after the process id,
// cleared before the run and removed after the inner block has destroyed the store.
void FlushChangedKeys(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / ("hoofline-bench-kv-" + std::to_string(getpid()));
    // With an error code these filesystem calls report failure instead of throwing.
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    std::vector<std::string> keys;
    for (int i = 0; i < keyCount; ++i)
        keys.push_back("Horse" + std::to_string(i % 40) + "_Stat" + std::to_string(i));
    {
        auto store = engine::KeyValueStore::OpenSqlite(dir / "kv.db");
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (int i = 0; i < keyCount; ++i) {
                const std::string& key = keys[static_cast<size_t>(i)];
                // The type depends on the index alone, so a key keeps its type in every round: key
                // 4 is always a float, 0.75 in round 3.
                switch (i % 3) {
                case 0:
                    store->SetInt(key, round * i);
                    break;
                case 1:
                    store->SetFloat(key, static_cast<float>(round) * 0.25f);
                    break;
                default:
                    store->SetString(key, "value " + std::to_string(round));
                    break;
                }
            }
            state.ResumeTiming();
            if (!store->Flush()) state.SkipWithError("flush failed");
        }
    }
    fs::remove_all(dir, ec);
}
BENCHMARK(FlushChangedKeys)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
