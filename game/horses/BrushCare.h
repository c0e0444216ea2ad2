#pragma once
// BrushCare and StrokeCare: the rubbing care games. The finger rubs the horse's coat (with the
// brush, or the bare hand); only movement over the care surface counts, in screen pixels, until
// the game's distance is reached. The brush follows the finger everywhere, on the coat and off
// it. Below the care station; switched on for one game at a time.
#include "game/horses/IHorseCare.h"

namespace engine {
class GameObject;
}

class BrushCare : public IHorseCare {
public:
    engine::Ref<engine::GameObject> brushObject;
    engine::Ref<engine::GameObject> BrushParticlesParent;
    float brushCompleteDistance = 2000.0f;

    float lastHitDepth = 1.5f;
    engine::Vec3 screenWorldPosition{0.0f};
    float distanceCompleted = 0.0f;

    bool Enable(Horse* horse) override;
    void Disable() override;
    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnFrame() override;

private:
    // Whether the last event of the touch was on the coat: only moves from coat to coat count.
    bool m_lastOnCoat = false;
};

class StrokeCare : public IHorseCare {
public:
    engine::Ref<engine::GameObject> strokeParticlesParent;
    float strokeCompleteDistance = 1500.0f;

    float distanceCompleted = 0.0f;

    bool Enable(Horse* horse) override;
    void Disable() override;
    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnFrame() override;

private:
    // Whether the last event of the touch was on the coat: only moves from coat to coat count.
    bool m_lastOnCoat = false;
};

// Progress of a rubbing game: the rubbed distance over the game's distance. A game without a
// distance is complete at the first rub (and never divides by zero).
float RubProgress(float done, float needed);
