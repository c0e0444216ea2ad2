/*
 * Turns a take-off rating into the size and colour of a ring and fades its alpha over time. The
 * static calls go to the current instance and do nothing without one. SetValue changes scale and
 * colour at once, while OnFrame moves the fade; the two meet in the alpha of m_color.
 */
#include "game/riding/obstacles/JumpIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target stops the value from swinging around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace

void JumpIndicator::VisitFields(engine::FieldArchive& a) {
    a("identityScale", identityScale);
    a("fadeOutSpeed", fadeOutSpeed);
    a("fadeInSpeed", fadeInSpeed);
    a("marker", marker);
    a("failColor", failColor);
    a("successColor", successColor);
}

void JumpIndicator::OnCreated() {
    // Must come first, because SetValue reaches this object through instance.
    instance = this;
    m_color = kStartColor;
    SetValue(0.0f, JumpIndicatorValidity::Fail);
}

void JumpIndicator::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void JumpIndicator::SetValue(float value, JumpIndicatorValidity certainty) {
    if (instance) instance->Apply(value, certainty);
}

void JumpIndicator::Apply(float value, JumpIndicatorValidity certainty) {
    // A NaN from a degenerate jump window would stick in the colour for good; read it as 0.
    if (!std::isfinite(value)) value = value > 0.0f ? 1.0f : 0.0f;
    s_value = std::clamp(value, 0.0f, 1.0f);
    // Keeps the upper bound at 0 or more, since std::clamp is undefined when the bounds are
    // reversed.
    const float limit = std::max(identityScale, 0.0f);
    const float s = std::clamp(s_value * identityScale, 0.0f, limit);
    s_markerScale = engine::Vec3(s, 0.3f, s);
    if (engine::GameObject* m = marker.get()) m->transform().SetLocalScale(s_markerScale);
    // Fail eases in, covering 5% of the remaining difference per call, so about half is left after
    // 14 calls. The other states take their colour directly from the ring size.
    if (certainty == JumpIndicatorValidity::Fail)
        m_color = Lerp(m_color, failColor, kFailColorStep);
    else
        m_color = Lerp(failColor, successColor, std::clamp(s, 0.0f, 1.0f));
    // The blends above mix alpha as well, so the fade is put back.
    m_color.a = m_currentFade;
}

void JumpIndicator::OnFrame() {
    const float dt = time().frameDeltaTime();
    // At the default speeds a full fade out takes 0.4 seconds and a full fade in 0.2.
    m_currentFade = fading ? MoveTowards(m_currentFade, 0.0f, fadeOutSpeed * dt)
                           : MoveTowards(m_currentFade, 1.0f, fadeInSpeed * dt);
    m_color.a = m_currentFade;
}

void JumpIndicator::Show() {
    if (instance) instance->gameObject().SetActive(true);
}

void JumpIndicator::Hide() {
    if (instance) instance->gameObject().SetActive(false);
}

void JumpIndicator::SetFade(bool fade) {
    if (instance) instance->fading = fade;
}
