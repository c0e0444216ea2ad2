#pragma once
// Reads animation controller assets from JSON (the format is described in docs/animation.md).
// A pure function of the text: every fault is reported by name with the file, logged as an
// error, and answered by dropping the faulty piece (a transition, a state, a curve...) or by a
// stated fallback, never by a crash or an exception. Only text that is not a JSON object
// yields no controller at all.
#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorControllerLoadResult {
    std::shared_ptr<const AnimatorController> controller; // null only if nothing was usable
    std::vector<std::string> errors;                      // each also written to the log
    std::vector<std::string> warnings;                    // unknown keys and the like
    bool ok() const { return controller != nullptr && errors.empty(); }
};

class AnimatorControllerLoader {
public:
    // `fileName` names the source in messages; the controller's name defaults to it.
    static AnimatorControllerLoadResult LoadFromString(std::string_view json, std::string_view fileName);
    static AnimatorControllerLoadResult LoadFromFile(const std::filesystem::path& path);

    static constexpr std::uintmax_t kMaxFileBytes = 8u * 1024u * 1024u;
};

} // namespace engine
