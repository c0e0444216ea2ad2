#pragma once
// PlayerNotices: what the player must be told about problems found below the screens (a saved
// value that could not be read and was kept aside, a folder where progress cannot be saved).
// Whoever finds the problem posts a text id; the game's interface takes the new ones and shows
// each, once per run. Held by the World as a service, provided by the app; absent in tests that
// do not ask for it, so posting is always optional.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerNotices {
public:
    // A text id already posted in this run is not posted again.
    void Post(std::string_view textId) {
        if (WasPosted(textId)) return;
        m_posted.emplace_back(textId);
    }
    bool WasPosted(std::string_view textId) const {
        return std::find(m_posted.begin(), m_posted.end(), textId) != m_posted.end();
    }
    // The ids posted since the last call, oldest first.
    std::vector<std::string> TakeNew() {
        std::vector<std::string> fresh(m_posted.begin() + static_cast<std::ptrdiff_t>(m_taken),
                                       m_posted.end());
        m_taken = m_posted.size();
        return fresh;
    }

private:
    std::vector<std::string> m_posted;
    size_t m_taken = 0;
};

} // namespace engine
