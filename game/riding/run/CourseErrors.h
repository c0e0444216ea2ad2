#pragma once
// CourseErrors: the run's error points on the riding screen. Counts the faults the obstacles
// report (unless the obstacle booster forgives them), adds a point per started second beyond
// the target time, shows the sum and pulses the counter on every new point. One per riding
// screen, published as instance from creation to destruction.
#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/EaseCore.h"
#include "game/ui/FloatEaser.h"

#include <cstdint>
#include <memory>

namespace engine {
class Text;
}

class CourseErrors : public engine::Component {
public:
    static inline CourseErrors* instance = nullptr;

    // Authored.
    engine::Ref<engine::Text> errorsCounter;
    // The counter's picture and name, shown while there are points to name (may be absent).
    engine::Ref<engine::GameObject> errorsLabel;
    float onErrorAddAnimationTime = 0.15f;
    float onErrorAddReleaseAnimationTime = 0.25f;
    float releaseAnimationDelay = 0.05f;
    float onErrorAddScaleTarget = 1.5f;
    EaseType onErrorAddAnimationType = EaseType::QuadEaseOut;
    EaseType onErrorAddReleaseAnimationType = EaseType::QuadEaseInOut;

    // Run time.
    int32_t ObstaclePiecesDropped = 0;
    float DroppedPiecesErrors = 0.0f;
    float OvertimeErrors = 0.0f;
    float TotalErrors() const { return OvertimeErrors + DroppedPiecesErrors; }

    CourseErrors();
    void VisitFields(engine::FieldArchive& a) override;

    // One fault of the running course (nothing without a counter).
    static void AddObstaclePieceError();
    // Faults the obstacles reported while this counter ran (forgiven ones too).
    int32_t faultsReported() const { return m_faultsReported; }
    void Reset();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnAfterFrame() override;

private:
    void AddError();
    void ErrorAnimation();

    FloatEaser m_easerUp{EaseType::Linear};
    FloatEaser m_easerRelease{EaseType::Linear};
    // The world's course errors service while this counter lives.
    class Link;
    std::shared_ptr<Link> m_link;
    int32_t m_faultsReported = 0;
    int32_t m_previousOvertimeSeconds = 0;
    bool m_overtimeErrorSoundAlreadyPlayed = false;
};
