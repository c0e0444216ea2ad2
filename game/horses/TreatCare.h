#pragma once
// TreatCare: the feeding game. An apple appears on screen; the finger drags it to the horse's
// mouth while the horse stretches towards it and follows it with its eyes; once the apple is
// close enough the horse eats it (half a second of chewing), the apple bursts into sparkles and
// the game pays. Below the care station; switched on for one game at a time.
#include "game/horses/IHorseCare.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

class TreatCare : public IHorseCare {
public:
    engine::Ref<engine::GameObject> appleTreat;
    engine::Ref<engine::GameObject> particlesParent;
    std::vector<engine::Ref<engine::ParticleSystem>> appleParticles;
    float treatEatDepth = 0.08f;
    engine::Vec3 treatSpawnPosition{0.75f, 0.3f, 0.0f};
    float appleDistanceFromCam = 1.0f;
    float treatMinDistanceFromMouth = 0.0f;
    float treatMinDistanceFromCamera = 0.0f;

    bool eatingApple = false;
    bool munchApple = false;
    float invDiagonal = 0.0f;

    bool Enable(Horse* horse) override;
    void Disable() override;
    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;
    void MoveTreatTo(const engine::Vec3& screen);
    // Where the mouth is on screen (pixels, z = depth); the screen centre without a horse.
    engine::Vec3 MouthScreenPoint() const;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnFrame() override;

private:
    engine::Routine Eat();
    engine::Ref<engine::GameObject> m_orgParticleParent;
};
