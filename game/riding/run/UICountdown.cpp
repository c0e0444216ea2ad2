/*
 * Runs one text widget in two exclusive modes, a countdown or a message, chosen by m_running and
 * m_message. StartCountdown only records the start; OnFrame works out the number from the real
 * time passed and restarts the scale and alpha easers when it changes. At zero it sets
 * countdownFinished and may pass on to ShowMessage, whose hold and fade UpdateMessage handles.
 * Both modes hide the game object when they end.
 */
#include "game/riding/run/UICountdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/services/LocaManager.h"

#include <algorithm>

#include <cmath>
#include <string>

void UICountdown::VisitFields(engine::FieldArchive& a) {
    a("countdownText", countdownText);
    a("startScale", startScale);
    a("endScale", endScale);
    a("scaleInAnimationDuration", scaleInAnimationDuration);
    a("alphaOutAnimationDuration", alphaOutAnimationDuration);
    a("scaleInAnimation", scaleInAnimation);
    a("alphaOutAnimation", alphaOutAnimation);
    a("goTextId", goTextId);
}

void UICountdown::OnCreated() {
    countdownFinished = false;
    m_scaleEaser = FloatEaser(scaleInAnimation);
    m_alphaEaser = FloatEaser(alphaOutAnimation);
    gameObject().SetActive(false);
}

void UICountdown::StartCountdown(int32_t seconds) {
    m_message = false;
    countdownFinished = false;
    // No number has this value, so the first frame of a count above zero plays its sound and
    // starts its easers, even if the last countdown ended on the same number.
    m_currentDisplayed = -1;
    m_startTime = time().realtimeSinceStartup();
    m_countdownSeconds = seconds;
    m_running = true;
    gameObject().SetActive(true);
}

void UICountdown::StopCountdown() {
    m_running = false;
    m_message = false;
    gameObject().SetActive(false);
}

void UICountdown::ShowMessage(const std::string& text, float seconds) {
    // Drops a running count without setting countdownFinished, so code waiting for that flag sees
    // no finish.
    m_running = false;
    m_message = true;
    const double now = time().realtimeSinceStartup();
    m_messageFadeAt = now + std::max(0.0f, seconds);
    if (engine::Text* t = countdownText.get()) t->SetText(text);
    // Words are wider than a digit: they grow in from less far.
    m_scaleEaser.Start(std::min(startScale, 1.5f), endScale, scaleInAnimationDuration, time());
    // Going from 1 to 1 in no time keeps the words opaque until UpdateMessage starts the real
    // fade.
    m_alphaEaser.Start(1.0f, 1.0f, 0.0f, time());
    gameObject().SetActive(true);
}

void UICountdown::UpdateMessage() {
    engine::Text* text = countdownText.get();
    const double now = time().realtimeSinceStartup();
    if (m_messageFadeAt >= 0.0 && now >= m_messageFadeAt) {
        // Minus one marks the fade as started, so it is not restarted on each later frame.
        m_messageFadeAt = -1.0;
        m_alphaEaser.Start(1.0f, 0.0f, alphaOutAnimationDuration, time());
    }
    if (text) {
        const float s = m_scaleEaser.GetScaledTimeValue(time());
        text->gameObject().transform().SetLocalScale(engine::Vec3(s, s, s));
        text->SetAlpha(m_alphaEaser.GetScaledTimeValue(time()));
    }
    // The first test is needed because the opaque easer from ShowMessage has no duration and could
    // count as finished during the hold.
    if (m_messageFadeAt < 0.0 && m_alphaEaser.Finished()) {
        m_message = false;
        gameObject().SetActive(false);
    }
}

void UICountdown::OnFrame() {
    if (m_message) {
        UpdateMessage();
        return;
    }
    if (!m_running) return;
    const double t = time().realtimeSinceStartup() - m_startTime;
    const double w = std::floor(t);
    // For a count of 3 at 1.25 s, the whole second is 1, the number is 2 and intoSecond is 0.25.
    const int32_t n = m_countdownSeconds - static_cast<int32_t>(w);
    const float intoSecond = static_cast<float>(t - w);
    engine::Text* text = countdownText.get();
    if (n > 0 && n != m_currentDisplayed) {
        GameServices::Get<ISoundPlayer>(world()).Play("countDown");
        if (text) text->SetText(std::to_string(n));
        m_currentDisplayed = n;
        // Both easers make up for a late frame. With the default durations and a frame 0.02 s into
        // the second, growing takes 0.38 s and the fade waits 0.68 s; with its own 0.3 s it ends
        // at 0.98, just as the second does.
        m_scaleEaser.Start(startScale, endScale, scaleInAnimationDuration - intoSecond, time());
        m_alphaEaser.Start(1.0f, 0.0f, alphaOutAnimationDuration,
                           1.0f - intoSecond - alphaOutAnimationDuration, time());
    }
    if (text) {
        const float s = m_scaleEaser.GetScaledTimeValue(time());
        text->gameObject().transform().SetLocalScale(engine::Vec3(s, s, s));
        text->SetAlpha(m_alphaEaser.GetScaledTimeValue(time()));
    }
    // A countdown of no seconds never showed a number, so there is no fade to wait for.
    if (n <= 0 && (m_alphaEaser.Finished() || m_currentDisplayed < 0)) {
        // The flag is set before the words appear, so the ride need not wait for them. ShowMessage
        // has to come after the object is hidden, because it switches it on again.
        m_running = false;
        gameObject().SetActive(false);
        countdownFinished = true;
        // The horse sets off now: the child sees the start as well as hears it.
        if (!goTextId.empty() && m_currentDisplayed >= 0) ShowMessage(LocaManager::GetString(goTextId), 0.5f);
    }
}
