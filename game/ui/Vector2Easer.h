#pragma once
// Eases a 2-component vector (anchored positions, sizes on screen), each component on the
// same curve. The last value computed is kept in storedValue.
// Owner: the component it animates for; lifetime that of its owner.
#include "engine/core/Math.h"
#include "game/ui/GenericTypeEaser.h"

class Vector2Easer : public GenericTypeEaser<engine::Vec2> {
public:
    explicit Vector2Easer(EaseType EasingMethod) : GenericTypeEaser<engine::Vec2>(EasingMethod) {}

protected:
    engine::Vec2 GetValue(engine::Vec2 start, engine::Vec2 rangeToEnd, float timePassed,
                          float animDuration) override {
        storedValue.x = easeMethod(timePassed, start.x, rangeToEnd.x, animDuration);
        storedValue.y = easeMethod(timePassed, start.y, rangeToEnd.y, animDuration);
        return storedValue;
    }
    engine::Vec2 GetRange(engine::Vec2 start, engine::Vec2 end) override { return end - start; }
    engine::Vec2 CalculateCurrentValue(float timePassed) override {
        return GetValue(startValue, rangeValue, timePassed, animationDuration);
    }

    engine::Vec2 storedValue{0.0f, 0.0f};
};
