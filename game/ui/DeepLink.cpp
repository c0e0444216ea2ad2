/*
 * Splits a link into a state and its parts, and judges separately which states may be opened.
 * Parse looks at the text alone, so its result still has to pass Accepts, whose caller supplies
 * the facts about the table and the scene.
 */
#include "game/ui/DeepLink.h"

namespace UISystem {

const std::string& DeepLink::Parameter(size_t index) const {
    // Static, so the reference handed out for a missing index stays valid after the call.
    static const std::string kEmpty;
    return index < parameters.size() ? parameters[index] : kEmpty;
}

std::optional<DeepLink> DeepLinkParser::Parse(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength || url.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;

    std::string rest;
    rest.reserve(url.size());
    for (size_t i = 0; i < url.size();) {
        if (url.substr(i, kScheme.size()) == kScheme) {
            i += kScheme.size();
        } else {
            rest += url[i];
            ++i;
        }
    }

    DeepLink link;
    size_t begin = 0;
    while (true) {
        // Checked before each push: 16 parts pass, the state included, and a 17th rejects the
        // whole link.
        if (link.parameters.size() == kMaxParameters) return std::nullopt;
        const size_t slash = rest.find('/', begin);
        link.parameters.push_back(
            rest.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin));
        // Leaving only after a push guarantees that parameters[0] exists; "store/" gives "store"
        // and an empty part.
        if (slash == std::string::npos) break;
        begin = slash + 1;
    }

    const auto state = engine::ParseEnum<UIStateID>(link.parameters[0], engine::EnumParse::NamesOrNumbers);
    if (!state) return std::nullopt;
    link.state = *state;
    return link;
}

bool DeepLinkPolicy::NeedsCourseScene(UIStateID state) {
    const int v = static_cast<int>(state);
    return (v >= 9 && v <= 14) || state == UIStateID::courseEditor;
}

bool DeepLinkPolicy::NeedsStableScene(UIStateID state) {
    return state == UIStateID::horseCare || state == UIStateID::horseDeco ||
           state == UIStateID::horseCareMinigame;
}

bool DeepLinkPolicy::Accepts(UIStateID state, bool hasData, bool stableSceneLoaded) {
    const int v = static_cast<int>(state);
    if (v < 1 || v >= kUIStateCount || state == UIStateID::empty) return false;
    if (NeedsCourseScene(state)) return false;
    if (NeedsStableScene(state) && !stableSceneLoaded) return false;
    // Has to precede the hasData answer, or a store without data would be refused.
    if (state == UIStateID::store) return true;
    return hasData;
}

std::string SanitizeForLog(std::string_view text, size_t maxLength) {
    std::string out;
    for (char c : text.substr(0, maxLength)) {
        // Unsigned, so bytes from 0x80 up (UTF-8) don't compare as negative and turn into "?".
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    return out;
}

} // namespace UISystem
