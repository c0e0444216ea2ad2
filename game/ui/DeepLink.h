#pragma once
// Reading "hoofline://" links. Links come from outside the game (any app or web page may fire
// one, also at launch), so this is a pure, bounded function that never throws: it only splits
// the text and names the state. Whether a state may be opened by a link is decided by the UI
// manager (DeepLinkPolicy below), which knows the state table and the loaded scene.
#include "game/core/UIStateTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UISystem {

struct DeepLink {
    UIStateID state = UIStateID::undef;
    // The parts after the scheme split at "/" (empty parts kept); [0] is the state as written.
    std::vector<std::string> parameters;

    // Missing entries read as empty text.
    const std::string& Parameter(size_t index) const;
};

class DeepLinkParser {
public:
    static constexpr std::string_view kScheme = "hoofline://";
    static constexpr size_t kMaxLength = 2048;
    static constexpr size_t kMaxParameters = 16;

    // None unless the text starts with the scheme and its first part names a state (by its
    // case-sensitive name or decimal number). Every occurrence of the scheme is removed first.
    static std::optional<DeepLink> Parse(std::string_view url);
};

// Which states a link may open. States that need a loaded course, the editor tools or the
// scene logic (9 to 14, 16) never; the care-station screens (7, 15, 18) only while the stable
// scene is loaded; `empty`, `undef` and `COUNT` never; every other state only when the state
// table has data for it. The store is opened, not entered, so it needs no data.
struct DeepLinkPolicy {
    static bool NeedsCourseScene(UIStateID state);
    static bool NeedsStableScene(UIStateID state);
    static bool Accepts(UIStateID state, bool hasData, bool stableSceneLoaded);
};

// Outside text on its way into a log line: control characters become "?", at most `maxLength`
// bytes are kept.
std::string SanitizeForLog(std::string_view text, size_t maxLength = 64);

} // namespace UISystem
