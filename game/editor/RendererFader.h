#pragma once
// RendererFader: fades one editor marker in and out by the alpha of its renderer's own material,
// hiding the marker's object once it is fully transparent so hidden markers cost nothing to draw.
// A tint multiplies the colour, so the selection ring can take the order line's colours while the
// fader alone owns the alpha. One per marker, inside a placed object; lives with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldArchive.h"

class RendererFader : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> myRenderer;
    float fadeSpeed = 1.0f; // alpha per second

    void VisitFields(engine::FieldArchive& a) override;

    void SetColor(const engine::Color& color);
    void SetFade(bool visible);
    void SetTint(const engine::Color& tint);

    const engine::Color& myColor() const { return m_color; }
    const engine::Color& tint() const { return m_tint; }
    float currentAlphaTarget() const { return m_target; }
    bool fading() const { return m_fade; }
    // Shown, or on its way in.
    bool visible() const { return m_target > 0.5f; }

    // The frame's fade step (public for the benchmark and tests that step by hand).
    void Step(float dt);

protected:
    void OnFrame() override { Step(time().deltaTime()); }

private:
    void Apply();

    engine::Color m_color{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Color m_tint{1.0f, 1.0f, 1.0f, 1.0f};
    float m_target = 0.0f;
    bool m_fade = false;
    bool m_update = false;
};
