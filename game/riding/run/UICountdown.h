#pragma once
// UICountdown: the big number before a ride ("3, 2, 1"), each second scaling in and fading out
// so it is gone when its second ends. Timed on real time from StartCountdown. A widget of the
// riding screen; lives with it.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/EaseCore.h"
#include "game/ui/FloatEaser.h"

#include <cstdint>

namespace engine {
class Text;
}

class UICountdown : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::Text> countdownText;
    float startScale = 3.0f;
    float endScale = 1.0f;
    float scaleInAnimationDuration = 0.4f;
    float alphaOutAnimationDuration = 0.3f;
    EaseType scaleInAnimation = EaseType::BackEaseOut;
    EaseType alphaOutAnimation = EaseType::QuadEaseIn;

    // Run time.
    bool countdownFinished = false;

    void VisitFields(engine::FieldArchive& a) override;

    void StartCountdown(int32_t seconds);
    void StopCountdown();
    int32_t currentDisplayed() const { return m_currentDisplayed; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    double m_startTime = 0.0;
    int32_t m_countdownSeconds = 0;
    int32_t m_currentDisplayed = -1;
    bool m_running = false;
    FloatEaser m_scaleEaser{EaseType::Linear};
    FloatEaser m_alphaEaser{EaseType::Linear};
};
