#pragma once
// CameraTarget: a named standard view of the scene camera, placed in the scene as a node. Its
// lens (field of view, aspect) is authored on a camera component on the node, which is read when
// the target is created and then removed so that it never renders. Lives with its scene.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string>

namespace engine {
class Camera;
}

enum class CameraTargetType : int32_t { undef = 0, menu = 1, start = 2, care = 3 };
constexpr auto EnumNameTable(CameraTargetType) {
    using enum CameraTargetType;
    return engine::EnumTable<CameraTargetType>(
        {{undef, "undef"}, {menu, "menu"}, {start, "start"}, {care, "care"}});
}
bool ParseEnumName(std::string_view text, CameraTargetType& out);
std::string_view EnumToName(CameraTargetType value);

class CameraTarget : public engine::Component {
public:
    std::string editorID;
    CameraTargetType type = CameraTargetType::undef;
    float timeFadeTo = -1.0f;
    float fov = 50.0f;
    float aspect = 16.0f / 9.0f;

    // Copies the node's pose and the stored lens to the camera.
    void Apply(engine::Camera& camera) const;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
};
