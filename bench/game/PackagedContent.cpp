// The game finds the content the build generates (scenes, templates, courses) beside itself in
// packaged/; the benchmarks are elsewhere, so they add the game's folder before any benchmark runs.
#include "engine/storage/Resources.h"

namespace {

const bool kPackagedContentAdded = [] {
    engine::Resources::AddRoot(HOOFLINE_BENCH_PACKAGED);
    return true;
}();

} // namespace
