#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"
#include "engine/scene/FieldArchive.h"

#include <algorithm>

namespace engine {
namespace {
Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

void GradientKey::VisitFields(FieldArchive& a) {
    a("time", time);
    a("color", color);
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return Lerp(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index >= 0 && static_cast<size_t>(index) < positions.size())
        positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < positions.size())
        return positions[static_cast<size_t>(index)];
    return Vec3(0.0f);
}

void LineRenderer::SetColor(const Color& c) {
    startColor = endColor = c;
    colorGradient.keys.clear();
}

Color LineRenderer::ColorAt(float t) const {
    if (!colorGradient.keys.empty()) return colorGradient.Evaluate(t);
    return Lerp(startColor, endColor, std::clamp(t, 0.0f, 1.0f));
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    const Transform& t = gameObject().transform();
    for (const Vec3& p : positions)
        out.push_back(t.TransformPoint(p));
    return out;
}

void LineRenderer::VisitFields(FieldArchive& a) {
    a("positions", positions);
    a("useWorldSpace", useWorldSpace);
    a("loop", loop);
    a("startWidth", startWidth);
    a("endWidth", endWidth);
    a("startColor", startColor);
    a("endColor", endColor);
    a("colorGradient", colorGradient.keys);
    if (a.reading())
        std::stable_sort(colorGradient.keys.begin(), colorGradient.keys.end(),
                         [](const GradientKey& x, const GradientKey& y) { return x.time < y.time; });
}

void LineRenderer::OnEnabled() {
    LiveList<LineRenderer>::Add(this);
}
void LineRenderer::OnDisabled() {
    LiveList<LineRenderer>::Remove(this);
}

} // namespace engine
