#pragma once
// A view into the world: perspective projection with a vertical field of view, clip distances, a
// clear colour, a draw order (`depth`, lower first) and a layer mask. Lives on a scene object and
// looks along that object's +z. The main camera is the first live camera marked `isMain`
// (ties broken by the order they became live); screen math and the game's camera rigs use it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The clear colour of a new camera, and the backdrop of frames with no camera at all.
inline constexpr Color kDefaultSkyColor{0.53f, 0.78f, 0.95f, 1.0f};

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Zero uses the screen's width / height.
    float aspectOverride = 0.0f;
    Color backgroundColor = kDefaultSkyColor;
    bool clearColor = true;
    float depth = 0.0f;
    uint32_t cullingMask = 0xffffffffu;
    bool isMain = true;

    static Camera* main();
    // Live cameras sorted by depth (stable).
    static std::vector<Camera*> AllCameras();

    float aspect() const;
    Mat4 viewMatrix() const;       // world -> view (GL convention, looking down -z)
    Mat4 projectionMatrix() const; // view -> clip

    // Pixels from the bottom-left corner, z = distance in front of the camera along its forward.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

// The sun: one directional light, shining along its object's +z.
class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;

    // First live light (the sun of the scene), or none.
    static Light* main();
    Vec3 direction() const;

    void VisitFields(FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace engine
