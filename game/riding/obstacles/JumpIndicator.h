#pragma once
// JumpIndicator: the ring under the horse that shows how good a take-off would be right now. Fed
// every physics step by the horse; fades itself in and out each frame. One per parcours scene,
// published as instance while it exists.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"

enum class JumpIndicatorValidity { Fail = 0, Pass = 1, Uncertain = 2 };

class JumpIndicator : public engine::Component {
public:
    // Set at creation, cleared at destruction.
    static inline JumpIndicator* instance = nullptr;
    static constexpr engine::Color kStartColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr float kFailColorStep = 0.05f;

    float identityScale = 1.0f;
    float fadeOutSpeed = 2.5f;
    float fadeInSpeed = 5.0f;
    engine::Ref<engine::GameObject> marker;
    engine::Color failColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color successColor{0.0f, 1.0f, 0.0f, 1.0f};
    // Fading out (no good approach); set by the horse each step.
    bool fading = false;

    static float Value() { return s_value; }
    static const engine::Vec3& markerScale() { return s_markerScale; }

    void VisitFields(engine::FieldArchive& a) override;

    static void SetValue(float value, JumpIndicatorValidity certainty);
    static void Show();
    static void Hide();
    static void SetFade(bool fade);

    // The marker material's colour (alpha is the current fade).
    const engine::Color& color() const { return m_color; }
    float currentFade() const { return m_currentFade; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Apply(float value, JumpIndicatorValidity certainty);

    engine::Color m_color = kStartColor;
    float m_currentFade = 0.0f;
    static inline float s_value = 0.0f;
    static inline engine::Vec3 s_markerScale{0.0f, 0.3f, 0.0f};
};
