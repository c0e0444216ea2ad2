#pragma once
// A keyframed float curve with cubic Hermite segments, the value track of an animation clip.
// Owned by value inside a clip; immutable once the clip is loaded. Before the first key and
// after the last the curve holds the end value. An infinite tangent on either side of a
// segment makes it a step: the segment holds its first key's value until the next key.
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at this key
    float outTangent = 0.0f; // slope leaving this key
};

class AnimationCurve {
public:
    enum class TangentMode { Linear, Smooth, Step };

    AnimationCurve() = default;
    // Keys are sorted by time; keys at the same time keep their given order.
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // Fills in tangents of every key from its neighbours: straight lines, Catmull-Rom style
    // smooth slopes (flat at the ends), or steps.
    void SetTangents(TangentMode mode);

    float Evaluate(float time) const;

    const std::vector<CurveKey>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }
    float startTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
    float endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

private:
    std::vector<CurveKey> m_keys;
};

} // namespace engine
