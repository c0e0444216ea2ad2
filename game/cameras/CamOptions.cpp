/*
 * Checks a camera options record, repairs what it can, and names the record's fields to the
 * archive. Validate does the work: a missing Target ends the check at once, while other findings
 * are logged and, where a sensible value exists, replaced in the record itself. CameraOptions runs
 * the check on demand from its frame hook, and PlayerCamera runs it before it takes over an
 * anchor.
 */
#include "game/cameras/CamOptions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"

bool CamOptions::ValidateOptions() {
    bool corrected = false;
    return Validate(corrected);
}

bool CamOptions::Validate(bool& corrected) {
    corrected = false;
    // Target is the one field with no fallback. It must be checked first, because the two repairs
    // below copy it into RotationTarget and ParentTarget.
    if (!Target) {
        engine::Log::Error("OrbitalTarget is null");
        corrected = true;
        return false;
    }
    // Raises the corrected flag for findings that are only reported too, such as a missing body,
    // so corrected means that something was found, not that a value changed.
    auto warn = [&](const char* text) {
        engine::Log::Warning(text);
        corrected = true;
    };
    if (!RotationTarget) {
        warn("RotationTarget is null, setting value to Target");
        RotationTarget = Target;
    }
    if (!ParentTarget) {
        warn("ParentTarget is null, setting value to Target");
        ParentTarget = Target;
    }
    if (!TargetRbody) {
        if (FollowBySpeed)
            warn("Target Rigidbody is null but FollowBySpeed is turned on, this will not work as speed is "
                 "polled "
                 "from Rigidbody");
        if (CamFollowVelocity)
            warn(
                "Target Rigidbody is null but CamFollowVelocity is turned on, this will not work as speed is "
                "polled from Rigidbody");
    }
    // Keeps the range ordered for the clamps in PlayerCamera: a minimum of 3 with a maximum of 2.2
    // becomes 2.2 to 2.2, a fixed distance.
    if (MaxDistance < MinDistance) {
        warn("MinDistance is bigger than MaxDistance, clamping value to MaxDistance");
        MinDistance = MaxDistance;
    }
    if (DistanceMoveTime < 0.0f) {
        warn("DistanceMoveTime is negative, clamping value to 0");
        DistanceMoveTime = 0.0f;
    }
    if (RotationMoveTime < 0.0f) {
        warn("RotationMoveTime is negative, clamping value to 0");
        RotationMoveTime = 0.0f;
    }
    if (FieldOfViewAnimationTime < 0.0f) {
        warn("FieldOfViewAnimationTime is negative, clamping value to 0");
        FieldOfViewAnimationTime = 0.0f;
    }
    // PlayerCamera reads this curve at the angle still to turn, 0 to 180 degrees, and takes the
    // result as smoothing time. The default therefore gives 0 at each angle.
    if (CameraAnimationCurve.KeyCount() == 0) {
        warn("CameraAnimationCurve has no curve, creating default");
        CameraAnimationCurve = AuthoredCurve(engine::Curve::Constant(0.0f));
    } else if (CameraAnimationCurve.curve.LastKeyTime() != 180.0f) {
        warn("CameraAnimationCurve MaxValue is not 180f, a value of 180 is max delta between camera rotation "
             "and "
             "target rotation (180 degrees), values above the threshold will be clamped");
    }
    // PlayerCamera::Init reads key 0 of this curve without asking whether it exists, so an empty
    // curve must not get past this point.
    if (FieldOfViewCurve.KeyCount() == 0) {
        warn("FieldOfViewCurve has no curve, creating default");
        FieldOfViewCurve = AuthoredCurve(engine::Curve::Constant(60.0f));
    }
    // Only the switch goes off and the value stays as it is; the field of view then comes from the
    // curve.
    if (OverrideFieldOfViewValue <= 0.0f) {
        OverrideFieldOfView = false;
        warn("OverrideFieldOfViewValue is negative or 0, disabling override");
    }
    return true;
}

void CamOptions::VisitFields(engine::FieldArchive& a) {
    a("Target", Target);
    a("RotationTarget", RotationTarget);
    a("ParentTarget", ParentTarget);
    a("TargetRbody", TargetRbody);
    a("AllowRotationOffset", AllowRotationOffset);
    a("RotationOffset", RotationOffset);
    a("MinRotationOffset", MinRotationOffset);
    a("MaxRotationOffset", MaxRotationOffset);
    a("AllowPositionOffset", AllowPositionOffset);
    a("PositionOffset", PositionOffset);
    a("MinDistance", MinDistance);
    a("MaxDistance", MaxDistance);
    a("FollowRotationX", FollowRotationX);
    a("FollowRotationY", FollowRotationY);
    a("FollowRotationZ", FollowRotationZ);
    a("EnableFreeLook", EnableFreeLook);
    a("RelativeFreeLook", RelativeFreeLook);
    a("MinFreeLookPitch", MinFreeLookPitch);
    a("MaxFreeLookPitch", MaxFreeLookPitch);
    a("MinFreeLookHeading", MinFreeLookHeading);
    a("MaxFreeLookHeading", MaxFreeLookHeading);
    a("ScrollStep", ScrollStep);
    a("DistanceMoveTime", DistanceMoveTime);
    a("RotationMoveTime", RotationMoveTime);
    a("CamFollowTarget", CamFollowTarget);
    a("CamFollowVelocity", CamFollowVelocity);
    a("FollowBySpeed", FollowBySpeed);
    a("StartFollowSpeed", StartFollowSpeed);
    a("CameraAnimationCurve", CameraAnimationCurve);
    a("FieldOfViewCurve", FieldOfViewCurve);
    a("FieldOfViewAnimationTime", FieldOfViewAnimationTime);
    a("FieldOfViewBySpeed", FieldOfViewBySpeed);
    a("OverrideFieldOfView", OverrideFieldOfView);
    a("OverrideFieldOfViewValue", OverrideFieldOfViewValue);
}

void CameraOptions::VisitFields(engine::FieldArchive& a) {
    a("CamOptions", CamOptions);
    a("CheckOptions", CheckOptions);
}

void CameraOptions::OnFrame() {
    if (!CheckOptions) return;
    // Cleared before the check, so that setting the flag once gives one check and one log line
    // instead of one per frame.
    CheckOptions = false;
    bool corrected = false;
    const bool valid = CamOptions.Validate(corrected);
    // A record without a Target also ends in the warning below, since Validate then returns false.
    if (valid && !corrected)
        engine::Log::Info("Camera settings for " + gameObject().name() + " are set correctly");
    else
        engine::Log::Warning("Camera settings for " + gameObject().name() +
                             " have been corrected, please check your settings");
}
