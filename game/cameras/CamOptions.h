#pragma once
// CamOptions: how the riding camera looks at one anchor (targets, distances, which angles it
// follows, smoothing curves, field of view). A plain authored record; CameraOptions carries one
// on an anchor node (the rider, a care station, the course selection view) and callers hand the
// CameraOptions to PlayerCamera::SetControlOptions.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/cameras/AuthoredCurve.h"

class CamOptions {
public:
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> RotationTarget;
    engine::Ref<engine::GameObject> ParentTarget;
    engine::Ref<engine::GameObject> TargetRbody; // the object whose body gives the target's velocity
    bool AllowRotationOffset = false;
    engine::Vec3 RotationOffset{0.0f};
    engine::Vec3 MinRotationOffset{-180.0f, -35.0f, -180.0f};
    engine::Vec3 MaxRotationOffset{180.0f, 35.0f, 180.0f};
    bool AllowPositionOffset = false;
    engine::Vec3 PositionOffset{0.0f};
    float MinDistance = 1.0f;
    float MaxDistance = 2.2f;
    bool FollowRotationX = true;
    bool FollowRotationY = true;
    bool FollowRotationZ = false;
    bool EnableFreeLook = false;
    bool RelativeFreeLook = false;
    float MinFreeLookPitch = 0.0f;
    float MaxFreeLookPitch = 0.0f;
    float MinFreeLookHeading = 0.0f;
    float MaxFreeLookHeading = 0.0f;
    float ScrollStep = 0.5f;
    float DistanceMoveTime = 0.1f;
    float RotationMoveTime = 0.05f;
    bool CamFollowTarget = true;
    bool CamFollowVelocity = false;
    bool FollowBySpeed = false;
    float StartFollowSpeed = 0.5f;
    AuthoredCurve CameraAnimationCurve;
    AuthoredCurve FieldOfViewCurve;
    float FieldOfViewAnimationTime = 0.1f;
    bool FieldOfViewBySpeed = true;
    bool OverrideFieldOfView = false;
    float OverrideFieldOfViewValue = 60.0f;

    // Checks and repairs the record, logging each finding; false when it cannot be used.
    bool ValidateOptions();
    // The same, telling whether anything was wrong.
    bool Validate(bool& corrected);

    void VisitFields(engine::FieldArchive& a);
};

// An anchor the camera can be handed: a CamOptions record on a node.
class CameraOptions : public engine::Component {
public:
    ::CamOptions CamOptions;
    bool CheckOptions = false;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnFrame() override;
};
