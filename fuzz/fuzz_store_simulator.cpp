// Feeds arbitrary bytes to the store simulator's two files: its settings (JSON) and its receipts
// file, which a restart reads back. The first input byte picks which; neither may crash, and a
// receipts file that does not read is kept aside instead of being lost.
#include "engine/core/World.h"
#include "engine/services/simulator/StoreSimulator.h"
#include "fuzz/FuzzTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        std::vector<std::string> problems;
        (void)engine::StoreSimulatorSettings::Parse(text, problems);
        return 0;
    }
    static const FuzzTempFolder folder("hoofline-fuzz-receipts-");
    const std::filesystem::path& dir = folder.Fresh();
    const std::filesystem::path file = dir / engine::StoreSimulator::kReceiptsFileName;
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    engine::World world;
    engine::StoreSimulator simulator(world, file);
    (void)simulator.Owns("location_forest");
    (void)simulator.deferredCount();
    return 0;
}
