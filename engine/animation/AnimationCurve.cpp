/*
 * Samples a float curve by finding the two keys around a time and blending them with a cubic that
 * follows the slopes stored on the keys. The constructor's sort is what lets Evaluate use a binary
 * search and read the end values from the first and last key.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void AnimationCurve::SetTangents(TangentMode mode) {
    const size_t n = m_keys.size();
    for (size_t i = 0; i < n; ++i) {
        CurveKey& k = m_keys[i];
        if (mode == TangentMode::Step) {
            k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
            continue;
        }
        auto slope = [&](size_t a, size_t b) {
            const float dt = m_keys[b].time - m_keys[a].time;
            // Keys sharing a time get slope 0 instead of a division by zero.
            return dt > 0.0f ? (m_keys[b].value - m_keys[a].value) / dt : 0.0f;
        };
        if (mode == TangentMode::Linear) {
            k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
            k.outTangent = i + 1 < n ? slope(i, i + 1) : 0.0f;
        } else {
            // With keys (0, 0), (1, 2) and (4, 3) the middle slope is (3 - 0) / (4 - 0) = 0.75.
            const float s = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.0f;
            k.inTangent = k.outTangent = s;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // First key strictly after `time`; the segment is [hi - 1, hi].
    const auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
    // The end checks above guarantee a key on each side of `time`, so both iterators are valid.
    const CurveKey& k1 = *it;
    const CurveKey& k0 = *(it - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float t = (time - k0.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    // Slopes are per second while t runs from 0 to 1, hence the factor dt. From (0, 0) to (2, 4)
    // with both slopes 2, time 0.5 gives 0.5625 + 0.625 - 0.1875 = 1, on the straight line.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({CurveKey{0.0f, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c({CurveKey{t0, v0}, CurveKey{t1, v1}});
    c.SetTangents(TangentMode::Linear);
    return c;
}

} // namespace engine
