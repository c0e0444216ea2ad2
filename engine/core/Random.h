#pragma once
// A seedable source of uniform random numbers (PCG32: 64-bit state, 32-bit output). Components
// that draw numbers take a `Random&` (defaulting to `Random::Default()`), so tests can hand them
// their own seeded instance or reseed the default one. Same seed, same sequence, on every
// machine: no floating-point library calls take part in drawing the raw numbers.
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }

    // The process-wide instance. Seeded with kDefaultSeed at start so that headless runs repeat;
    // the windowed app reseeds it from the clock.
    static Random& Default();

    void Seed(uint64_t seed);

    // Raw 32 uniform bits.
    uint32_t NextUInt32();
    // Uniform in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max]; the bounds may come in either order.
    int RangeInclusive(int min, int max);
    // Uniform in [min, max] (both ends reachable); the bounds may come in either order.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value01();
    // Uniform over the disc of radius 1 (edge included).
    Vec2 InsideUnitCircle();
    // Uniform over the surface of the unit sphere.
    Vec3 OnUnitSphere();
    // Uniform within the unit ball.
    Vec3 InsideUnitSphere();
    bool Chance(float probability) { return Value01() < probability; }

    // Whole generator state, to rewind a sequence in tests.
    struct State {
        uint64_t state;
        uint64_t increment;
        bool operator==(const State&) const = default;
    };
    State GetState() const { return {m_state, m_increment}; }
    void SetState(const State& s) {
        m_state = s.state;
        m_increment = s.increment | 1u;
    }

private:
    // Uniform in [0, bound) without modulo bias; bound > 0.
    uint32_t Below(uint32_t bound);

    uint64_t m_state = 0;
    uint64_t m_increment = 1;
};

} // namespace engine
