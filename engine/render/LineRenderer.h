#pragma once
// A polyline drawn as a flat ribbon that faces the camera (the editor's order line, aiming
// guides). Width and colour run from the first point to the last; a gradient with keys overrides
// the start and end colours.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct GradientKey {
    float time = 0.0f; // 0..1 along the line
    Color color;
    void VisitFields(FieldArchive& a);
};

struct Gradient {
    std::vector<GradientKey> keys; // sorted by time
    Color Evaluate(float t) const;
};

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    Gradient colorGradient; // used when it has keys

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
