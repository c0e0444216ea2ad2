/*
 * Plays a timed card in place of a rewarded video and reports through one stored callback whether
 * it was watched to the end. OnCreated hands the simulator a player function that leads to Play,
 * OnFrame runs the countdown down, and Close or OnDestroyed ends the video. The stored callback
 * doubles as the playing flag: while it is empty, frames and clicks do nothing.
 */
#include "game/ads/VideoCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/services/simulator/RewardedAdSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/services/LocaManager.h"
#include "game/ui/LocaText.h"

#include <cmath>

void VideoCard::VisitFields(engine::FieldArchive& a) {
    a("panel", panel);
    a("factText", factText);
    a("countdownText", countdownText);
    a("closeButton", closeButton);
    a("closeLabel", closeLabel);
    a("closeIcon", closeIcon);
}

void VideoCard::OnCreated() {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    if (engine::Button* b = closeButton.get()) m_click = b->onClick.Subscribe([this] { Close(); });
    if (auto* simulator = world().services().Get<engine::RewardedAdSimulator>();
        simulator && !simulator->hasPlayer()) {
        // The simulator can call this function after the card is gone, so it holds a Ref instead
        // of a bare pointer; without a card the video counts as watched at once.
        engine::Ref<VideoCard> self(this);
        simulator->SetPlayer([self](std::function<void(bool)> done) {
            if (VideoCard* card = self.get())
                card->Play(std::move(done));
            else if (done)
                done(true);
        });
        m_registered = true;
    }
}

void VideoCard::OnDestroyed() {
    // Only the card that registered itself clears the player, so a second card leaves the first
    // one's registration alone.
    if (m_registered)
        if (auto* simulator = world().services().Get<engine::RewardedAdSimulator>()) simulator->SetPlayer({});
    m_registered = false;
    // Torn down mid-video: the video ends as closed early.
    if (auto done = std::move(m_done)) done(false);
}

void VideoCard::Play(std::function<void(bool)> done) {
    // A video still running ends as closed early before its callback is replaced, so its caller
    // still gets an answer.
    if (m_done) m_done(false);
    m_done = std::move(done);
    m_left = kDuration;
    // No real second equals -1, so the ShowLeft call below writes the countdown afresh.
    m_shownSecond = -1;
    std::uniform_int_distribution<int> pick(1, kFactCount);
    if (engine::Text* t = factText.get())
        t->SetText(LocaManager::GetString("VIDEO_FACT_" + std::to_string(pick(m_random))));
    if (LocaText* label = closeLabel.get()) label->SetId("VIDEO_SKIP");
    if (engine::Text* icon = closeIcon.get()) icon->SetText("\u2716");
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    engine::Log::Info("VideoCard: playing");
    ShowLeft();
}

void VideoCard::ShowLeft() {
    // Rounding up keeps the display in step with Close: 4.2 seconds left shows 5, 0.3 shows 1, and
    // 0 appears only once the reward can be collected.
    const int second = static_cast<int>(std::ceil(std::max(m_left, 0.0f)));
    if (second == m_shownSecond) return;
    m_shownSecond = second;
    if (engine::Text* t = countdownText.get())
        t->SetText(second > 0 ? std::to_string(second) : std::string());
    if (second == 0) {
        if (LocaText* label = closeLabel.get()) label->SetId("VIDEO_COLLECT");
        if (engine::Text* icon = closeIcon.get()) icon->SetText("\u2714");
    }
}

void VideoCard::OnFrame() {
    if (!m_done) return;
    m_left -= time().unscaledDeltaTime();
    ShowLeft();
}

void VideoCard::Close() {
    if (!m_done) return;
    const bool watched = m_left <= 0.0f;
    engine::Log::Info(watched ? "VideoCard: watched to the end" : "VideoCard: closed early");
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    // The callback is taken out and the member emptied before the call, so a callback that starts
    // the next video does not have its new m_done wiped afterwards.
    auto done = std::move(m_done);
    m_done = nullptr;
    done(watched);
}
