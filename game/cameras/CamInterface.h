#pragma once
// CamInterface: the scene camera's rig. It decides which parts of a pose a rig may take: a free
// rig moves, turns and zooms; a fixed rig only changes its lens; an orbit rig turns. Zoom slides
// the camera (a child node) along the rig's local z. The area box, when set, marks the ground
// rectangle the rig may hover over; it is hidden at creation. Lives with its scene.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class Camera;
}

// A ground rectangle: x, y are the minimum corner (world x and z), width and height its size.
struct CamRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
};

class CamInterface : public engine::Component {
public:
    enum class CamType : int32_t { free = 0, fix = 1, orbit = 2 };

    static constexpr float kMinFov = 40.0f;
    static constexpr float kMaxFov = 60.0f;

    engine::Ref<engine::Camera> cam;
    CamType type = CamType::free;
    engine::Ref<engine::GameObject> area;
    float maxZoom = 11.0f;
    float moveFactor = 10.0f;
    float moveSpeed = 40.0f;
    float zoomSpeed = 2.5f;
    bool locked = false;
    CamRect moveRect;
    bool hasArea = false;

    engine::Vec3 position() const;
    void SetPosition(const engine::Vec3& p);
    engine::Quat orientation() const;
    void SetOrientation(const engine::Quat& q);
    engine::Vec3 rotation() const;
    void SetRotation(const engine::Vec3& euler);
    float fov() const;
    void SetFov(float fov);
    float zoomLevel() const;
    void SetZoomLevel(float level);
    // The camera's world heading (Euler y), degrees.
    float GetViewRotation() const;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
};

constexpr auto EnumNameTable(CamInterface::CamType) {
    using enum CamInterface::CamType;
    return engine::EnumTable<CamInterface::CamType>({{free, "free"}, {fix, "fix"}, {orbit, "orbit"}});
}
bool ParseEnumName(std::string_view text, CamInterface::CamType& out);
std::string_view EnumToName(CamInterface::CamType value);
