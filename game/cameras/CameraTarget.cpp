/*
 * Takes the lens of a standard view from the camera component on its node, then copies that lens
 * and the node's pose to a given camera on request.
 */
#include "game/cameras/CameraTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldArchive.h"

bool ParseEnumName(std::string_view text, CameraTargetType& out) {
    auto v = engine::ParseEnum<CameraTargetType>(text);
    // On an unknown name out keeps its earlier value.
    if (v) out = *v;
    return v.has_value();
}

std::string_view EnumToName(CameraTargetType value) {
    return engine::ToName(value);
}

void CameraTarget::OnCreated() {
    if (engine::Camera* authoring = GetComponent<engine::Camera>()) {
        // Both values must be copied before DestroyImmediate, after which the component may no
        // longer be read. A node without a camera keeps its own fov and aspect.
        fov = authoring->fieldOfView;
        aspect = authoring->aspect();
        world().DestroyImmediate(*authoring);
    }
}

void CameraTarget::Apply(engine::Camera& camera) const {
    camera.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    camera.fieldOfView = fov;
    camera.aspectOverride = aspect;
}

void CameraTarget::VisitFields(engine::FieldArchive& a) {
    a("editorID", editorID);
    // "type" names the component in content, so the field is written under another key.
    a("targetType", type);
    a("timeFadeTo", timeFadeTo);
    a("fov", fov);
    a("aspect", aspect);
}
