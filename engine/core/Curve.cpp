/*
 * Evaluates keyed curves and colour gradients by finding the two keys around a time and blending
 * between them. Both types sort their keys when they are set, and the lookups depend on that
 * order. Curve blends with tangents as a cubic, while Gradient blends linearly and treats its
 * colour and alpha keys as two separate tracks.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
} // namespace

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, which decides the sides of a
    // jump: with values 2 then 8 at one inner time, the curve runs up to 2 and reads 8 from that
    // time on.
    std::stable_sort(m_keys.begin(), m_keys.end(), ByTime);
}

Curve Curve::Constant(float value) {
    return Curve({Keyframe{0.0f, value, 0.0f, 0.0f}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; with slope 0 the curve reads v0 up to t0 and v1 after it.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

int Curve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key, ByTime);
    const auto inserted = m_keys.insert(at, key);
    return static_cast<int>(inserted - m_keys.begin());
}

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // NaN fails both range checks below, and the search would then return end(), which must not be
    // dereferenced.
    if (std::isnan(time)) return m_keys.front().value;
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;

    // First key strictly after `time`; the segment's span is therefore never zero.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // An infinite tangent would turn the sum below into infinity or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for the two values and two slopes. Slopes are per unit of time, so they are
    // scaled by span. Linear(0, 0, 2, 10) at 0.5 has s = 0.25 and slope 5: 1.40625 + 1.5625 -
    // 0.46875 = 2.5, on the line.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::FromTo(const Color& from, const Color& to) {
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
    std::stable_sort(m_colorKeys.begin(), m_colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(m_alphaKeys.begin(), m_alphaKeys.end(),
                     [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

namespace {
// Index of the segment [i, i+1] that holds `time` and the blend within it; keys sorted, size >= 2.
template <typename Key> std::pair<size_t, float> Segment(const std::vector<Key>& keys, float time) {
    // Stops at the last segment at the latest. With keys at 0, 0.5 and 1, time 0.75 gives segment
    // 1 and blend 0.5; a segment of zero length gives its later key.
    size_t i = 0;
    while (i + 2 < keys.size() && time >= keys[i + 1].time)
        ++i;
    const float span = keys[i + 1].time - keys[i].time;
    const float t = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    return {i, std::clamp(t, 0.0f, 1.0f)};
}
} // namespace

Color Gradient::Evaluate(float time) const {
    Color out{1.0f, 1.0f, 1.0f, 1.0f};
    // A single key is caught here whatever the time, so the Segment branch has at least two keys.
    // Only r, g and b are copied, leaving alpha to its own keys.
    if (m_colorKeys.size() == 1 || (!m_colorKeys.empty() && time <= m_colorKeys.front().time)) {
        const Color& c = m_colorKeys.front().color;
        out.r = c.r, out.g = c.g, out.b = c.b;
    } else if (!m_colorKeys.empty() && time >= m_colorKeys.back().time) {
        const Color& c = m_colorKeys.back().color;
        out.r = c.r, out.g = c.g, out.b = c.b;
    } else if (!m_colorKeys.empty()) {
        const auto [i, t] = Segment(m_colorKeys, time);
        const Color& a = m_colorKeys[i].color;
        const Color& b = m_colorKeys[i + 1].color;
        out.r = a.r + (b.r - a.r) * t;
        out.g = a.g + (b.g - a.g) * t;
        out.b = a.b + (b.b - a.b) * t;
    }

    if (m_alphaKeys.size() == 1 || (!m_alphaKeys.empty() && time <= m_alphaKeys.front().time)) {
        out.a = m_alphaKeys.front().alpha;
    } else if (!m_alphaKeys.empty() && time >= m_alphaKeys.back().time) {
        out.a = m_alphaKeys.back().alpha;
    } else if (!m_alphaKeys.empty()) {
        const auto [i, t] = Segment(m_alphaKeys, time);
        out.a = m_alphaKeys[i].alpha + (m_alphaKeys[i + 1].alpha - m_alphaKeys[i].alpha) * t;
    }
    return out;
}

} // namespace engine
