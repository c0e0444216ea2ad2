#pragma once
// StarsAnimation: the result screen's row of stars. Shows the earned stars one after another,
// each growing from sizeStart to sizeEnd on real time; the star widgets carry their own sounds.
// Behind every star sits a pale empty slot, so one star reads as one of three.
// A component on the star row of the result screen; lives with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/EaseCore.h"
#include "game/ui/Vector3Easer.h"

#include <cstdint>
#include <vector>

namespace engine {
class RectTransform;
}

class StarsAnimation : public engine::Component {
public:
    // Authored.
    std::vector<engine::Ref<engine::RectTransform>> stars;
    EaseType animationEaseType = EaseType::BackEaseOut;
    engine::Vec3 sizeStart{0.0f};
    engine::Vec3 sizeEnd{96.0f, 96.0f, 1.0f};
    float delayBetweenStarAnimations = 0.4f;
    float starAnimationDuration = 0.35f;

    void VisitFields(engine::FieldArchive& a) override;

    void SetStars(int32_t count, float startDelay);
    void ResetStars();
    int32_t earnedStars() const { return m_earnedStars; }
    // Whether the last earned star has finished growing.
    bool finished() const { return !m_running; }
    // The empty slots behind the stars (made on first use).
    const std::vector<engine::Ref<engine::GameObject>>& slots() const { return m_slots; }
    engine::Color slotColor{0.25f, 0.2f, 0.15f, 0.35f};

protected:
    void OnFrame() override;

private:
    void MakeSlots();
    std::vector<engine::Ref<engine::GameObject>> m_slots;
    struct StarEase {
        Vector3Easer easer{EaseType::Linear};
        double showAt = 0.0;
    };
    std::vector<StarEase> m_easers;
    int32_t m_earnedStars = 0;
    bool m_running = false;
};
