#pragma once
// Authored float -> float curves and colour gradients. Curves are data assets (speed by angle,
// field of view by speed, camera smoothing by angle); they are values, copied freely, and never
// change while evaluated.
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope on
    // either side of a segment holds the earlier key's value across it (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Keys are kept sorted by time; between two keys the curve is a cubic Hermite segment, outside
// the key range it holds the first or last value. An empty curve reads 0.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1); held flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Inserts in time order (after keys of the same time); returns the new key's index.
    int AddKey(const Keyframe& key);
    int KeyCount() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& Key(int index) const { return m_keys[static_cast<size_t>(index)]; }
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    // Time of the last key, 0 for an empty curve.
    float LastKeyTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }
    float FirstKeyTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> m_keys;
};

struct GradientColorKey {
    Color color; // alpha ignored
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// Colour over a 0..1 parameter: colour keys and alpha keys are blended linearly and
// independently, each held flat outside its key range. No colour keys reads white, no alpha keys
// reads opaque.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // A two-key gradient from `from` at 0 to `to` at 1 (alpha included).
    static Gradient FromTo(const Color& from, const Color& to);

    Color Evaluate(float time) const;

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphaKeys; }

private:
    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
};

} // namespace engine
