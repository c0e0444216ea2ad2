#pragma once
// Eases a 3-component vector (positions, scales), each component on the same curve. The last
// value computed is kept in storedValue.
// Owner: the component it animates for; lifetime that of its owner.
#include "engine/core/Math.h"
#include "game/ui/GenericTypeEaser.h"

class Vector3Easer : public GenericTypeEaser<engine::Vec3> {
public:
    explicit Vector3Easer(EaseType EasingMethod) : GenericTypeEaser<engine::Vec3>(EasingMethod) {}

protected:
    engine::Vec3 GetValue(engine::Vec3 start, engine::Vec3 rangeToEnd, float timePassed,
                          float animDuration) override {
        storedValue.x = easeMethod(timePassed, start.x, rangeToEnd.x, animDuration);
        storedValue.y = easeMethod(timePassed, start.y, rangeToEnd.y, animDuration);
        storedValue.z = easeMethod(timePassed, start.z, rangeToEnd.z, animDuration);
        return storedValue;
    }
    engine::Vec3 GetRange(engine::Vec3 start, engine::Vec3 end) override { return end - start; }
    engine::Vec3 CalculateCurrentValue(float timePassed) override {
        return GetValue(startValue, rangeValue, timePassed, animationDuration);
    }

    engine::Vec3 storedValue{0.0f, 0.0f, 0.0f};
};
