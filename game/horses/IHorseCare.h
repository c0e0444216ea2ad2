#pragma once
// IHorseCare: the common part of the care mini-games (brushing, stroking, feeding a treat). Each
// is a one-finger input listener below the care station, switched on for one game with the
// station's horse and off when the game ends. A finished game pays its coins (through the
// reward display: flying coins, or at once without one) and completes its tutorial step; every
// end is announced, then the game switches itself off. The class-wide events reach the care menu.
#include "game/ui/input/InputListener.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsStage.h"

#include <string>

class Horse;
class CameraOptions;

namespace engine {
class Image;
}

class IHorseCare : public ManagedSingleInput {
public:
    static constexpr int HORSE_CARE_LAYER = 18;

    std::string id;
    int32_t OnCareCompleteCoinsAwarded = 0;
    std::string careIcon;
    float helpIdleTime = -1.0f;

    engine::Ref<Horse> curHorse;
    float idleTimer = 0.0f;
    // How many games this care has finished (and paid for).
    int32_t completedCount = 0;

    static inline engine::Event<> OnHorseCareEnded;
    static inline engine::Event<float> OnHorseCareProgress;
    static inline engine::Event<bool> OnShowHelp;

    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    virtual bool Enable(Horse* horse);
    virtual void Disable();
    void OnEnd(bool success);
    // The first hit of the touch's scene ray on the horse's care surface.
    static bool GetHorseHit(const InputData& input, engine::RaycastHit& hit);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    // The idle help: counts time without touch and asks for the help once per pause.
    void StepIdleHelp(float dt);
    void SetCamOptions(CameraOptions* options) const;
    bool running() const { return isActiveAndEnabled(); }
    bool m_helpShown = false;
};
