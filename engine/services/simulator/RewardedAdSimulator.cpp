/*
 * Plays rewarded videos locally by turning each request into listener calls posted for later
 * frames. Settings come from JSON, and their list of answers becomes a queue. A load records the
 * ad unit and becomes ready when its report reaches the listener; a show that goes ahead spends
 * both that load and one answer. Posted calls go through Report, which holds a weak handle to the
 * simulator, so a listener must be in place by the time a report is due.
 */
#include "engine/services/simulator/RewardedAdSimulator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerFolder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>

namespace engine {

namespace {
using Json = nlohmann::json;

std::optional<SimulatedVideo> ReadAnswer(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    return ParseEnum<SimulatedVideo>(j.get<std::string>());
}
} // namespace

std::optional<RewardedAdSimulatorSettings>
RewardedAdSimulatorSettings::Parse(std::string_view text, std::vector<std::string>& problems) {
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    RewardedAdSimulatorSettings s;
    static const std::array<std::string_view, 4> kKnown = {"answer", "answers", "online",
                                                           "answerDelayFrames"};
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (std::string_view k : kKnown)
            known = known || k == key;
        if (!known) problems.push_back("unknown entry '" + key + "'");
    }
    if (auto it = root.find("answer"); it != root.end()) {
        if (auto a = ReadAnswer(*it))
            s.answer = *a;
        else
            problems.push_back("'answer' must be play, finished, skipped, failed or none");
    }
    if (auto it = root.find("answers"); it != root.end()) {
        if (!it->is_array()) {
            problems.push_back("'answers' must be a list");
        } else {
            // Unreadable entries are reported and skipped, so a list of "play", 5, "failed" gives
            // two answers, play then failed.
            for (const Json& item : *it) {
                if (auto a = ReadAnswer(item))
                    s.answers.push_back(*a);
                else
                    problems.push_back(
                        "an entry of 'answers' is not play, finished, skipped, failed or none");
                if (s.answers.size() >= 1000) break;
            }
        }
    }
    if (auto it = root.find("online"); it != root.end()) {
        if (it->is_boolean())
            s.online = it->get<bool>();
        else
            problems.push_back("'online' must be true or false");
    }
    if (auto it = root.find("answerDelayFrames"); it != root.end()) {
        // A fraction such as 2.0 is refused because it is not stored as an integer. The range is
        // checked at 64 bits before the cast, so a huge number cannot wrap into a valid int.
        if (it->is_number_integer() && it->get<int64_t>() >= 1 && it->get<int64_t>() <= 100000)
            s.answerDelayFrames = static_cast<int>(it->get<int64_t>());
        else
            problems.push_back("'answerDelayFrames' must be a whole number from 1");
    }
    return s;
}

RewardedAdSimulatorSettings RewardedAdSimulatorSettings::LoadOrDefault(const std::filesystem::path& file) {
    // Only a missing file is silent: anything else in its place (a folder, say) is logged by the read.
    std::error_code missing;
    if (file.empty() || !std::filesystem::exists(file, missing)) return {};
    FileResult result;
    auto text = PlayerFolder::ReadAllText(file, size_t{1} << 20, &result);
    if (!text) {
        Log::Error("RewardedAdSimulator: cannot read settings " + file.string() + " (" + result.message() +
                   "), using defaults");
        return {};
    }
    std::vector<std::string> problems;
    auto settings = Parse(*text, problems);
    if (!settings) {
        Log::Error("RewardedAdSimulator: settings " + file.string() +
                   " are not a JSON object, using defaults");
        return {};
    }
    for (const auto& p : problems)
        Log::Warning("RewardedAdSimulator: settings " + file.string() + ": " + p);
    return *settings;
}

// The queue is filled from m_settings, not from the moved-from argument, which relies on
// m_settings being declared before m_queue. It is a copy, so settings() still shows the whole list
// after answers are used.
RewardedAdSimulator::RewardedAdSimulator(World& world, RewardedAdSimulatorSettings settings)
    : m_world(world), m_settings(std::move(settings)),
      m_queue(m_settings.answers.begin(), m_settings.answers.end()),
      m_alive(std::make_shared<RewardedAdSimulator*>(this)) {
    if (m_settings.answerDelayFrames < 1) m_settings.answerDelayFrames = 1;
}

// A listener may destroy the simulator during a report, while Report still holds a locked handle.
// Clearing the pointer lets code that runs after that call see that the simulator is gone.
RewardedAdSimulator::~RewardedAdSimulator() {
    *m_alive = nullptr;
}

// The extra frames put the reports of one show in order: with answerDelayFrames 1, extras of 0, 1
// and 2 fall due 1, 2 and 3 frames later. The listener is looked up when the report fires, so one
// removed meanwhile hears nothing.
void RewardedAdSimulator::Report(std::function<void(RewardedAdListener&)> report, int extraFrames) {
    std::weak_ptr<RewardedAdSimulator*> alive = m_alive;
    m_world.Post(
        [alive, report = std::move(report)] {
            auto self = alive.lock();
            if (!self || !*self || !(*self)->m_listener) return;
            report(*(*self)->m_listener);
        },
        m_settings.answerDelayFrames + extraFrames);
}

void RewardedAdSimulator::Initialize(RewardedAdListener& listener) {
    m_listener = &listener;
    Report([](RewardedAdListener& l) { l.OnSdkInitialized(); });
}

void RewardedAdSimulator::RemoveListener(const RewardedAdListener& listener) {
    if (m_listener == &listener) m_listener = nullptr;
}

// Looks without consuming, because loads and readiness checks ask too. ShowRewardedAd removes the
// answer, following the same precedence.
SimulatedVideo RewardedAdSimulator::NextAnswer() const {
    if (m_next) return *m_next;
    if (!m_queue.empty()) return m_queue.front();
    return m_settings.answer;
}

// The override goes ahead of the queue without using up a queued answer, and stays until a video
// is shown or another call replaces it.
void RewardedAdSimulator::SetNextAnswer(SimulatedVideo answer) {
    m_next = answer;
    // A video that can be shown again after "none" is loaded at once, as a network coming back
    // would; the listener hears it as a normal load.
    if (answer != SimulatedVideo::none && !m_loaded && !m_loadedUnit.empty()) LoadRewardedAd(m_loadedUnit);
}

void RewardedAdSimulator::LoadRewardedAd(std::string_view adUnit) {
    m_loadedUnit = std::string(adUnit);
    std::string unit(adUnit);
    if (NextAnswer() == SimulatedVideo::none) {
        m_loaded = false;
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdLoadFailed(unit, "no fill"); });
        return;
    }
    std::weak_ptr<RewardedAdSimulator*> alive = m_alive;
    Report([alive, unit](RewardedAdListener& l) {
        // Set before the listener is told, so that it can show the video from inside
        // OnRewardedAdLoaded.
        if (auto self = alive.lock(); self && *self) (*self)->m_loaded = true;
        l.OnRewardedAdLoaded(unit);
    });
}

// One unit is held at a time, so loading another makes the earlier one not ready. An answer of
// none hides a loaded video without unloading it.
bool RewardedAdSimulator::IsRewardedAdReady(std::string_view adUnit) const {
    return m_loaded && !m_showing && adUnit == m_loadedUnit && NextAnswer() != SimulatedVideo::none;
}

void RewardedAdSimulator::ShowRewardedAd(std::string_view adUnit) {
    const std::string unit(adUnit);
    if (!IsRewardedAdReady(adUnit)) {
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdDisplayFailed(unit, "no ad is ready"); });
        return;
    }
    const SimulatedVideo answer = NextAnswer();
    if (m_next)
        m_next.reset();
    else if (!m_queue.empty())
        m_queue.pop_front();
    // Each load is good for one show, and a video that then fails to play uses it up as well.
    m_loaded = false;
    ++m_shown;
    Log::Info(std::string("RewardedAdSimulator: video shown, answer ") + std::string(ToString(answer)));
    switch (answer) {
    case SimulatedVideo::failed:
        Report(
            [unit](RewardedAdListener& l) { l.OnRewardedAdDisplayFailed(unit, "the video failed to play"); });
        return;
    case SimulatedVideo::none:
        return;
    case SimulatedVideo::finished:
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdDisplayed(unit); });
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdReceivedReward(unit); }, 1);
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdHidden(unit); }, 2);
        return;
    case SimulatedVideo::skipped:
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdDisplayed(unit); });
        Report([unit](RewardedAdListener& l) { l.OnRewardedAdHidden(unit); }, 1);
        return;
    case SimulatedVideo::play:
        break;
    }
    // Set now rather than when the displayed report fires, so a second show is refused in between
    // even if another video loads. It is cleared by done, so a player has to call that however the
    // video ends.
    m_showing = true;
    std::weak_ptr<RewardedAdSimulator*> alive = m_alive;
    Report([alive, unit](RewardedAdListener& l) {
        l.OnRewardedAdDisplayed(unit);
        auto self = alive.lock();
        if (!self || !*self) return;
        RewardedAdSimulator& sim = **self;
        // Holds a weak handle because the player may call it after the simulator is gone. With a
        // delay of 1, a watched video gives the reward one frame later and hidden the frame after;
        // an unwatched one gives just hidden, one frame later.
        auto done = [alive, unit](bool watched) {
            auto s = alive.lock();
            if (!s || !*s) return;
            (*s)->m_showing = false;
            if (watched) (*s)->Report([unit](RewardedAdListener& x) { x.OnRewardedAdReceivedReward(unit); });
            (*s)->Report([unit](RewardedAdListener& x) { x.OnRewardedAdHidden(unit); }, watched ? 1 : 0);
        };
        if (sim.m_player)
            sim.m_player(std::move(done));
        else
            done(true);
    });
}

} // namespace engine
