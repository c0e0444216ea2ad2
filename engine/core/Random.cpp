/*
 * A small seeded generator: every draw goes through NextUInt32, which advances the state, and the
 * other methods shape its 32 bits into ranges, floats and points. Results depend on the order and
 * number of earlier draws, so adding a draw shifts all later ones.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Random& Random::Default() {
    static Random instance;
    return instance;
}

void Random::Seed(uint64_t seed) {
    // Stream chosen from the seed too, so nearby seeds give unrelated sequences.
    m_state = 0;
    // The low 1 keeps the increment odd, which the generator needs for its full period.
    m_increment = (seed << 1u) | 1u;
    NextUInt32();
    m_state += seed;
    NextUInt32();
}

uint32_t Random::NextUInt32() {
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
    // Lemire's multiply-and-reject.
    uint64_t m = static_cast<uint64_t>(NextUInt32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound: for 6 it is 4, so low values 0 to 3 are redrawn to keep results
        // even. A bound of 0 never gets here and returns 0.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32u);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The difference of two ints can overflow int, so it is taken in 64 bits.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) std::swap(min, max);
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1u;
    // The full int range spans 2^32, too big for Below, so a raw draw serves.
    const uint32_t offset = span > UINT32_MAX ? NextUInt32() : Below(static_cast<uint32_t>(span));
    return static_cast<int>(min + static_cast<int64_t>(offset));
}

float Random::Value01() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt32() >> 8u) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    const float t = Value01();
    if (t >= 1.0f) return max;
    return min + (max - min) * t;
}

Vec2 Random::InsideUnitCircle() {
    // Fixed number of draws per point (no rejection), so later draws stay where a seed put them.
    const float radius = std::sqrt(Value01());
    const float angle = Value01() * 2.0f * kPi;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vec3 Random::OnUnitSphere() {
    // Equal bands of height have equal area on a sphere, so an even z spreads points evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value01() * 2.0f * kPi;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vec3 Random::InsideUnitSphere() {
    // Volume grows with the cube of the radius; without the cube root points would crowd the
    // centre.
    return OnUnitSphere() * std::cbrt(Value01());
}

} // namespace engine
