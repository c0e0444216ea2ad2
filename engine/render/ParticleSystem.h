#pragma once
// Small CPU particle effect (hoof dust, splashes, sparkles): bursts on Play, a steady rate while
// playing, particles that fly off from a sphere around the object along a cone about its +y,
// fall with gravity and fade from the start to the end colour over their lifetime. Simulated on
// the game clock in the frame hook, so headless runs see the same counts; every emission is
// recorded for tests.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
};

struct EmissionRecord {
    int64_t frame = 0;
    int count = 0;
    Vec3 position{0.0f};
};

class ParticleSystem : public Component {
public:
    float duration = 1.0f; // seconds a non-looping system emits for
    bool loop = false;
    bool playOnEnable = false;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.15f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f; // times 9.81 m/s^2 downwards
    float emissionRate = 0.0f;    // particles per second while playing
    int burstCount = 0;           // emitted at once by Play
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f; // degrees around +y
    int maxParticles = 500;

    void Play();
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    // Emits n particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return m_playing; }
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    size_t particleCount() const { return m_particles.size(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    Color ColorOf(const Particle& p) const;

    // What was emitted and played since creation.
    int playCount() const { return m_playCount; }
    int64_t emittedCount() const { return m_emitted; }
    const std::vector<EmissionRecord>& emissions() const { return m_emissions; }

    void Simulate(float dt);
    void VisitFields(FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    static constexpr size_t kMaxRecords = 256;
    std::vector<Particle> m_particles;
    std::vector<EmissionRecord> m_emissions;
    Random m_random;
    float m_playTime = 0.0f;
    float m_rateCarry = 0.0f;
    int m_playCount = 0;
    int64_t m_emitted = 0;
    bool m_playing = false;
};

} // namespace engine
