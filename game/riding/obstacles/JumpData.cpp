/*
 * Passes the authored jump values to the field archive by name and converts a sensor distance into
 * a position inside the take-off window.
 */
#include "game/riding/obstacles/JumpData.h"

#include "engine/scene/FieldArchive.h"

#include <cmath>

void JumpAnimationData::VisitFields(engine::FieldArchive& a) {
    a("JumpAnimationIndex", JumpAnimationIndex);
    a("preJumpSpeed", preJumpSpeed);
    a("timeToPreJumpSpeed", timeToPreJumpSpeed);
    a("jumpSpeed", jumpSpeed);
    a("jumpTimeOffset", jumpTimeOffset);
    a("timeToJumpSpeed", timeToJumpSpeed);
    a("landJumpSpeed", landJumpSpeed);
    a("landJumpTimeOffset", landJumpTimeOffset);
    a("timeToLandJumpSpeed", timeToLandJumpSpeed);
}

void JumpData::VisitFields(engine::FieldArchive& a) {
    a("jumpAnimationData", jumpAnimationData);
    a("closestJumpAnimationCompensation", closestJumpAnimationCompensation);
    a("preJumpAutoSpeed", preJumpAutoSpeed);
    a("closestJumpDistance", closestJumpDistance);
    a("furthestJumpDistance", furthestJumpDistance);
}

float JumpData::JumpPointFraction(float distance) const {
    const float window = furthestJumpDistance - closestJumpDistance;
    // Written as a negated test so that a NaN window is caught here too.
    if (!(std::fabs(window) > 0.0f)) return 0.0f;
    // With the defaults 1 and 3 the window is 2: a distance of 1.5 gives (3 - 1.5) / 2 = 0.75, and
    // 4 gives -0.5.
    const float f = (furthestJumpDistance - distance) / window;
    return std::isfinite(f) ? f : 0.0f;
}
