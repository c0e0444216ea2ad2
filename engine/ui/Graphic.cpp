/*
 * Colour fading, hit testing and quad building for graphics. CrossFadeColor records two end
 * colours and a duration, and OnFrame then writes their mix into m_color, so a colour set by hand
 * during a fade is overwritten on the next frame. A fade runs exactly while m_fadeDuration is
 * above zero. MakeQuad turns a local rectangle into a draw item with the tinted colour, the
 * context's alpha and its clip.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A getter that can change the object: a missing RectTransform is added, and OnCreated calls it
// for that effect alone.
RectTransform& Graphic::rectTransform() const {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) return *rt;
    return gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>(true);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    Color to = target;
    if (!useAlpha) to.a = m_color.a;
    // The negated test also catches NaN, and an infinite duration would hold t at 0. Clearing
    // m_fadeDuration stops a running fade from overwriting the new colour.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        m_fadeDuration = 0.0f;
        m_color = to;
        return;
    }
    m_fadeFrom = m_color;
    m_fadeTo = to;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
    m_fadeRealTime = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float a, float duration, bool ignoreTimeScale) {
    Color to = m_color;
    to.a = a;
    CrossFadeColor(to, duration, ignoreTimeScale, true);
}

void Graphic::OnFrame() {
    if (m_fadeDuration <= 0.0f) return;
    m_fadeElapsed += m_fadeRealTime ? time().unscaledDeltaTime() : time().frameDeltaTime();
    // With red going from 0.2 to 0.8 over 2 seconds, 0.5 seconds elapsed gives t = 0.25 and red =
    // 0.35.
    const float t = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
    m_color =
        Color{m_fadeFrom.r + (m_fadeTo.r - m_fadeFrom.r) * t, m_fadeFrom.g + (m_fadeTo.g - m_fadeFrom.g) * t,
              m_fadeFrom.b + (m_fadeTo.b - m_fadeFrom.b) * t, m_fadeFrom.a + (m_fadeTo.a - m_fadeFrom.a) * t};
    if (t >= 1.0f) m_fadeDuration = 0.0f;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    return rectTransform().ContainsScreenPoint(screenPoint);
}

UiDrawItem Graphic::MakeQuad(const Vec2& localMin, const Vec2& localMax, const UiDrawContext& context) const {
    UiDrawItem item;
    item.kind = UiDrawKind::Quad;
    const Mat4 m = transform().localToWorldMatrix();
    auto at = [&](float x, float y) {
        const Vec4 p = m * Vec4(x, y, 0.0f, 1.0f);
        return Vec2(p.x, p.y);
    };
    item.corners[0] = at(localMin.x, localMin.y);
    item.corners[1] = at(localMin.x, localMax.y);
    item.corners[2] = at(localMax.x, localMax.y);
    item.corners[3] = at(localMax.x, localMin.y);
    item.color = drawnColor();
    item.color.a *= context.alpha;
    item.hasClip = context.hasClip;
    item.clip = context.clip;
    item.canvasOrder = context.canvasOrder;
    return item;
}

void Graphic::OnCreated() {
    rectTransform();
}

void Graphic::VisitFields(FieldArchive& a) {
    a("color", m_color);
    a("raycastTarget", raycastTarget);
}

} // namespace engine
