#pragma once
// The desktop's own "video": with no ad network, the rewarded-video simulator asks this card to
// play. It covers the screen with a horse fact from the language tables and a five-second
// countdown; once the countdown is over the close button collects the reward, and closing it
// earlier counts as skipped (no reward). The card is real-time, so it also runs while the game
// clock stands.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>
#include <random>

namespace engine {
class Button;
class Text;
class GameObject;
} // namespace engine
class LocaText;

class VideoCard : public engine::Component {
public:
    static constexpr float kDuration = 5.0f;
    static constexpr int kFactCount = 8;

    // Authored.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> factText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<LocaText> closeLabel;
    engine::Ref<engine::Text> closeIcon; // a cross while closing skips, a tick once it collects

    void VisitFields(engine::FieldArchive& a) override;

    // Shows the card; `done(watchedToTheEnd)` is called once when it closes.
    void Play(std::function<void(bool)> done);
    bool playing() const { return static_cast<bool>(m_done); }
    float secondsLeft() const { return m_left; }
    // The close button: collects after the countdown, skips before it.
    void Close();

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void ShowLeft();
    std::function<void(bool)> m_done;
    float m_left = 0.0f;
    int m_shownSecond = -1;
    engine::Subscription m_click;
    std::mt19937 m_random{std::random_device{}()};
    bool m_registered = false;
};
