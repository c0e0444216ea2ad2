#pragma once
// Eases Euler angles in degrees, each component the short way round (see AngleEaser).
// Owner: the component it animates for; lifetime that of its owner.
#include "game/ui/AngleEaser.h"
#include "game/ui/Vector3Easer.h"

class Vector3AngleEaser : public Vector3Easer {
public:
    explicit Vector3AngleEaser(EaseType EasingMethod) : Vector3Easer(EasingMethod) {}

protected:
    engine::Vec3 GetRange(engine::Vec3 start, engine::Vec3 end) override {
        return {EaseAngleRange(start.x, end.x), EaseAngleRange(start.y, end.y),
                EaseAngleRange(start.z, end.z)};
    }
};
