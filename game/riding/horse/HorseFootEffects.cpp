/*
 * Ties one hoof to the animator's foot events: Initialize prepares the dust and sound source and
 * subscribes, after which each matching hit is counted and played.
 */
#include "game/riding/horse/HorseFootEffects.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/Prefab.h"
#include "game/riding/horse/AnimatorLink.h"
#include "game/riding/horse/HorseAnimator.h"

void HorseFootEffects::VisitFields(engine::FieldArchive& a) {
    a("footId", footId);
    a("particlesPerHit", particlesPerHit);
    a("footSound", footSound);
}

void HorseFootEffects::Initialize(engine::GameObject* hoofParticles) {
    if (m_initialized) return;
    m_initialized = true;
    if (hoofParticles) {
        engine::GameObject& dust = engine::Instantiate(*hoofParticles, &transform(), false);
        // Resets the copy's own offset and rotation so the dust sits exactly at this hoof.
        dust.transform().SetLocalPosition(engine::Vec3(0.0f));
        dust.transform().SetLocalRotation(engine::QuatIdentity());
        particles = &dust;
    }
    if (!footSound) footSound = &gameObject();
    // The callback captures this, so the subscription is kept and released on destruction. Without
    // an animator above, the hoof stays silent.
    if (HorseAnimator* animator = GetComponentInParent<HorseAnimator>(true))
        m_subscription = animator->OnFootHit.Subscribe([this](int32_t id) { OnFootHit(id); });
}

void HorseFootEffects::OnFootHit(int32_t id) {
    // All hooves receive every hit, so each must pick out its own.
    if (id != footId) return;
    ++hitCount;
    emittedParticles += particlesPerHit;
    AnimatorLink::EmitParticles(particles.get(), particlesPerHit);
    AnimatorLink::PlaySound(footSound.get(), "hoof");
}
