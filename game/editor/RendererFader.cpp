/*
 * Moves a marker's alpha towards 0 or 1 frame by frame and writes colour times tint to the
 * material after each change.
 */
#include "game/editor/RendererFader.h"

#include "engine/core/GameObject.h"

#include <algorithm>

void RendererFader::VisitFields(engine::FieldArchive& a) {
    a("myRenderer", myRenderer);
    a("fadeSpeed", fadeSpeed);
}

void RendererFader::Apply() {
    engine::MeshRenderer* r = myRenderer.get();
    if (!r) return;
    r->material().color = {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b,
                           m_color.a * m_tint.a};
}

void RendererFader::SetColor(const engine::Color& color) {
    // This replaces the alpha as well, so a running fade carries on from the new colour's alpha.
    m_color = color;
    Apply();
}

void RendererFader::SetTint(const engine::Color& tint) {
    m_tint = tint;
    Apply();
}

void RendererFader::SetFade(bool visible) {
    m_fade = true;
    // The target is only ever 0 or 1, so exact comparison works. Reversing halfway continues from
    // the current alpha without a jump.
    if (!visible && m_target == 1.0f) {
        m_target = 0.0f;
        m_update = true;
    } else if (visible && m_target == 0.0f) {
        gameObject().SetActive(true);
        m_target = 1.0f;
        m_update = true;
    }
    Apply();
}

void RendererFader::Step(float dt) {
    if (!m_update) return;
    if (m_fade) {
        const float step = fadeSpeed * dt;
        // Clamped at the target: at speed 1 and a 0.25 s frame, 0.9 goes to 1.0, not 1.15.
        m_color.a = m_target > m_color.a ? std::min(m_target, m_color.a + step)
                                         : std::max(m_target, m_color.a - step);
        Apply();
    }
    if (m_target == 1.0f && m_color.a >= 1.0f) {
        m_color.a = 1.0f;
        m_fade = false;
        m_update = false;
        Apply();
    } else if (m_target == 0.0f && m_color.a <= 0.0f) {
        m_color.a = 0.0f;
        m_fade = false;
        m_update = false;
        Apply();
        gameObject().SetActive(false);
    }
}
