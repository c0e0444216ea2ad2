/*
 * Moves the alpha of an overlay image towards a target, a step per frame. The static FadeIn and
 * FadeOut only set the target on the current instance; OnFrame does the movement, writes the
 * colour and raises OnFaded on arrival.
 */
#include "game/ui/OverlaySwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/UiWidgetAccess.h"

namespace UISystem {

void OverlaySwitcher::VisitFields(engine::FieldArchive& a) {
    a("bg", bg);
    a("speedFadeIn", speedFadeIn);
    a("speedFadeOut", speedFadeOut);
}

engine::Event<bool>& OverlaySwitcher::OnFaded() {
    // One event serves all instances, so listeners can subscribe before an overlay exists and stay
    // subscribed when it is replaced.
    static engine::Event<bool> event;
    return event;
}

void OverlaySwitcher::OnCreated() {
    s_instance = this;
    if (engine::GameObject* image = bg.get()) {
        image->SetActive(false);
        // The authored colour is kept so that fades change only its alpha, which OnFrame replaces
        // with m_value.
        m_color = UiWidgetAccess::GetColor(image);
        engine::Color clear = m_color;
        clear.a = 0.0f;
        UiWidgetAccess::SetColor(image, clear);
    }
}

void OverlaySwitcher::OnDestroyed() {
    // If another instance has already taken over, its pointer must survive this one's destruction.
    if (s_instance == this) s_instance = nullptr;
}

void OverlaySwitcher::FadeIn() {
    if (!s_instance) return;
    s_instance->m_target = 1.0f;
    if (engine::GameObject* image = s_instance->bg.get()) image->SetActive(true);
}

void OverlaySwitcher::FadeOut() {
    if (s_instance) s_instance->m_target = 0.0f;
}

bool OverlaySwitcher::transitionActive() {
    return s_instance && s_instance->m_value > 0.0f && s_instance->m_value < 1.0f;
}

void OverlaySwitcher::OnFrame() {
    // A fade to the value already reached raises no event: FadeIn while fully covered stays
    // silent.
    if (m_value == m_target) return;
    // Real time: the overlay covers scene loads, which may pause the game clock.
    const float dt = time().unscaledDeltaTime();
    if (m_value < m_target) {
        // With speed 2 and a dt of 0.1 this adds 0.2, so a full fade takes half a second.
        m_value += dt * speedFadeIn;
        if (m_value >= 1.0f) {
            m_value = 1.0f;
            OnFaded().Raise(true);
        }
    } else {
        m_value -= dt * speedFadeOut;
        if (m_value <= 0.0f) {
            m_value = 0.0f;
            if (engine::GameObject* image = bg.get()) image->SetActive(false);
            OnFaded().Raise(false);
        }
    }
    engine::Color c = m_color;
    c.a = m_value;
    if (engine::GameObject* image = bg.get()) UiWidgetAccess::SetColor(image, c);
}

} // namespace UISystem
