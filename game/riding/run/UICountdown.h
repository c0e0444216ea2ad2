#pragma once
// UICountdown: the big number before a ride ("3, 2, 1"), each second scaling in and fading out
// so it is gone when its second ends, then "Go!" as the horse sets off. The same big words greet
// the end of a ride ("Clear round!"). Timed on real time from StartCountdown. A widget of the
// riding screen; lives with it.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/EaseCore.h"
#include "game/ui/FloatEaser.h"

#include <cstdint>
#include <string>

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
    // Shows a few words the way a number shows (scaled in), holds them `seconds` of real time and
    // fades them out; a countdown or StopCountdown replaces them.
    void ShowMessage(const std::string& text, float seconds);
    bool showingMessage() const { return m_message; }
    // The localised word shown when the count reaches zero ("Go!"); empty shows none.
    std::string goTextId = "RIDING_GO";

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void UpdateMessage();
    double m_startTime = 0.0;
    int32_t m_countdownSeconds = 0;
    int32_t m_currentDisplayed = -1;
    bool m_running = false;
    bool m_message = false;
    double m_messageFadeAt = 0.0;
    FloatEaser m_scaleEaser{EaseType::Linear};
    FloatEaser m_alphaEaser{EaseType::Linear};
};
