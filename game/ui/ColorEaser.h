#pragma once
// Eases an RGBA colour, channel by channel in the order r, g, b, a, on one curve. The last
// value computed is kept in storedValue (opaque black until then).
// Owner: the component it animates for; lifetime that of its owner.
#include "engine/core/Math.h"
#include "game/ui/GenericTypeEaser.h"

class ColorEaser : public GenericTypeEaser<engine::Color> {
public:
    explicit ColorEaser(EaseType EasingMethod) : GenericTypeEaser<engine::Color>(EasingMethod) {
        // engine::Color defaults to white; an easer that was never started reads as all zero.
        startValue = endValue = rangeValue = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    }

protected:
    engine::Color GetValue(engine::Color start, engine::Color rangeToEnd, float timePassed,
                           float animDuration) override {
        storedValue.r = easeMethod(timePassed, start.r, rangeToEnd.r, animDuration);
        storedValue.g = easeMethod(timePassed, start.g, rangeToEnd.g, animDuration);
        storedValue.b = easeMethod(timePassed, start.b, rangeToEnd.b, animDuration);
        storedValue.a = easeMethod(timePassed, start.a, rangeToEnd.a, animDuration);
        return storedValue;
    }
    engine::Color GetRange(engine::Color start, engine::Color end) override {
        return {end.r - start.r, end.g - start.g, end.b - start.b, end.a - start.a};
    }
    engine::Color CalculateCurrentValue(float timePassed) override {
        return GetValue(startValue, rangeValue, timePassed, animationDuration);
    }

    engine::Color storedValue{0.0f, 0.0f, 0.0f, 1.0f};
};
