#pragma once
// A polyline drawn as a flat ribbon that faces the camera (the editor's order line, aiming
// guides, a horse's reins). Width and colour run from the first point to the last; a gradient with
// keys overrides the start and end colours. With anchors, the line runs through those objects
// instead of its positions, read only when a frame is drawn, so a line between animated parts
// costs nothing where nothing draws.
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

// How content writes a gradient along a line: a colour (with its alpha) at a point 0..1.
struct LineColorKey {
    float time = 0.0f;
    Color color;
    void VisitFields(FieldArchive& a);
};

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    std::vector<Ref<GameObject>> anchors; // when set, the points (gone ones are left out)
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    Gradient colorGradient; // used when it has keys
    bool hasGradient() const {
        return !colorGradient.ColorKeys().empty() || !colorGradient.AlphaKeys().empty();
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetColor(const Color& c);
    void SetWidth(float w) { startWidth = endWidth = w; }
    Color ColorAt(float t) const;
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
    // The points in world space (applies the transform when not in world space).
    std::vector<Vec3> WorldPositions() const;

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace engine
