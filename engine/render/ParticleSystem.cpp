/*
 * Steps particles on the CPU and creates new ones from bursts and a steady rate. Simulate ages and
 * moves the existing particles, removes the expired ones and then, while playing, emits through
 * Emit, which also serves Play and direct callers. Emit enforces the particle cap and records what
 * it made. Stopping ends only timed emission, so particles in flight live on unless cleared.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LiveList.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::OnCreated() {
    // One draw from the default generator seeds a private one, so emitting here doesn't advance
    // the shared sequence.
    m_random.Seed(Random::Default().NextUInt32());
}

void ParticleSystem::OnEnabled() {
    LiveList<ParticleSystem>::Add(this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisabled() {
    LiveList<ParticleSystem>::Remove(this);
}

void ParticleSystem::Play() {
    m_playing = true;
    m_playTime = 0.0f;
    m_rateCarry = 0.0f;
    ++m_playCount;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Transform& t = gameObject().transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
    int made = 0;
    for (int i = 0; i < count; ++i) {
        // A negative cap counts as zero; cast straight to size_t it would become a huge limit.
        if (m_particles.size() >= static_cast<size_t>(std::max(0, maxParticles))) break;
        // Direction inside the cone: pick the polar angle by cos so the spread is even.
        const float cosTheta = 1.0f - m_random.Value01() * (1.0f - std::cos(cone));
        // cosTheta lies between cos(cone) and 1, so a 60 degree cone gives 0.5 to 1. The max keeps
        // rounding from putting a negative under the root.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = m_random.Range(0.0f, 2.0f * kPi);
        const Vec3 localDir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin + rot * (m_random.InsideUnitSphere() * shapeRadius);
        p.velocity = rot * localDir * startSpeed;
        // The floor keeps ColorOf from dividing by zero.
        p.lifetime = std::max(0.01f, startLifetime);
        p.size = startSize;
        m_particles.push_back(p);
        ++made;
    }
    m_emitted += made;
    // Drops the oldest record once kMaxRecords is reached; m_emitted still holds the full total.
    if (m_emissions.size() >= kMaxRecords) m_emissions.erase(m_emissions.begin());
    m_emissions.push_back({time().frameCount(), made, origin});
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {startColor.r + (endColor.r - startColor.r) * f, startColor.g + (endColor.g - startColor.g) * f,
            startColor.b + (endColor.b - startColor.b) * f, startColor.a + (endColor.a - startColor.a) * f};
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing expired particles before emitting frees their slots under maxParticles in the same
    // step.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      m_particles.end());
    if (!m_playing) return;
    m_playTime += dt;
    if (emissionRate > 0.0f) {
        // The carry keeps fractions between steps: 30 per second at 0.02 s adds 0.6, so the first
        // step emits none and the second reaches 1.2, emits one and keeps 0.2.
        m_rateCarry += emissionRate * dt;
        const int n = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(n);
        if (n > 0) Emit(n);
    }
    if (!loop && m_playTime >= duration)
        m_playing = false;
    else if (loop && m_playTime >= duration && duration > 0.0f) {
        // Keeps the overshoot so loops don't drift: 1.02 with duration 1 becomes 0.02.
        m_playTime = std::fmod(m_playTime, duration);
        if (burstCount > 0) Emit(burstCount);
    }
}

void ParticleSystem::OnFrame() {
    Simulate(time().deltaTime());
}

void ParticleSystem::VisitFields(FieldArchive& a) {
    a("duration", duration);
    a("loop", loop);
    a("playOnEnable", playOnEnable);
    a("startLifetime", startLifetime);
    a("startSpeed", startSpeed);
    a("startSize", startSize);
    a("startColor", startColor);
    a("endColor", endColor);
    a("gravityModifier", gravityModifier);
    a("emissionRate", emissionRate);
    a("burstCount", burstCount);
    a("shapeRadius", shapeRadius);
    a("coneAngle", coneAngle);
    a("maxParticles", maxParticles);
}

} // namespace engine
