/*
 * Holds the points, widths and colours of a line and works out what a drawer needs from them:
 * points in world space from WorldPositions and a colour at 0..1 from ColorAt. Anchors win over
 * positions, and a gradient with keys wins over the start and end colours. Enabling and disabling
 * move the component in and out of the live list, and VisitFields carries its settings to and from
 * an archive.
 */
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

void LineColorKey::VisitFields(FieldArchive& a) {
    a("time", time);
    a("color", color);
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
    // A gradient left in place would still win in ColorAt and hide the new colour.
    colorGradient = Gradient{};
}

Color LineRenderer::ColorAt(float t) const {
    if (hasGradient()) return colorGradient.Evaluate(t);
    return Lerp(startColor, endColor, std::clamp(t, 0.0f, 1.0f));
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (!anchors.empty()) {
        std::vector<Vec3> out;
        out.reserve(anchors.size());
        // The result can be shorter than anchors, even empty; positions are no fallback here.
        for (const Ref<GameObject>& anchor : anchors)
            if (const GameObject* go = anchor.get()) out.push_back(go->transform().position());
        return out;
    }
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
    a("anchors", anchors);
    a("useWorldSpace", useWorldSpace);
    a("loop", loop);
    a("startWidth", startWidth);
    a("endWidth", endWidth);
    a("startColor", startColor);
    a("endColor", endColor);
    std::vector<LineColorKey> keys;
    // Colour and alpha keys are joined by exactly equal times; a colour key with no alpha key at
    // its time is written opaque.
    for (const GradientColorKey& k : colorGradient.ColorKeys()) {
        float alpha = 1.0f;
        for (const GradientAlphaKey& ak : colorGradient.AlphaKeys())
            if (ak.time == k.time) alpha = ak.alpha;
        keys.push_back({k.time, {k.color.r, k.color.g, k.color.b, alpha}});
    }
    a("colorGradient", keys);
    if (a.reading()) {
        std::vector<GradientColorKey> colors;
        std::vector<GradientAlphaKey> alphas;
        // Each key splits into a colour and an alpha at the same time, so the next write pairs
        // them up again.
        for (const LineColorKey& k : keys) {
            colors.push_back({k.color, k.time});
            alphas.push_back({k.color.a, k.time});
        }
        colorGradient.SetKeys(std::move(colors), std::move(alphas));
    }
}

void LineRenderer::OnEnabled() {
    LiveList<LineRenderer>::Add(this);
}
void LineRenderer::OnDisabled() {
    LiveList<LineRenderer>::Remove(this);
}

} // namespace engine
