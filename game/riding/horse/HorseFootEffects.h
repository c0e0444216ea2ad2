#pragma once
// HorseFootEffects: dust and sound of one hoof. One per foot below the horse model, created with
// the rig; initialised by the PlayerController with the scene's hoof particle template, then it
// answers the HorseAnimator's foot events for its own foot id.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>

class HorseFootEffects : public engine::Component {
public:
    // Authored.
    int32_t footId = 0;
    int32_t particlesPerHit = 15;
    engine::Ref<engine::GameObject> footSound;

    // Run time.
    engine::Ref<engine::GameObject> particles; // the instantiated hoof dust
    int32_t emittedParticles = 0;
    int32_t hitCount = 0;

    // Once; later calls do nothing.
    void Initialize(engine::GameObject* hoofParticles);
    bool initialized() const { return m_initialized; }

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnDestroyed() override { m_subscription.Reset(); }

private:
    void OnFootHit(int32_t id);

    engine::Subscription m_subscription;
    bool m_initialized = false;
};
