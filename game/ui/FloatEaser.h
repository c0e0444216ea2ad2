#pragma once
// Eases one float (a speed, an alpha, a counter). See GenericTypeEaser for the timing.
// Owner: the component it animates for; lifetime that of its owner.
#include "game/ui/GenericTypeEaser.h"

class FloatEaser : public GenericTypeEaser<float> {
public:
    explicit FloatEaser(EaseType EasingMethod) : GenericTypeEaser<float>(EasingMethod) {}

protected:
    float GetValue(float start, float rangeToEnd, float timePassed, float animDuration) override {
        return easeMethod(timePassed, start, rangeToEnd, animDuration);
    }
    float GetRange(float start, float end) override { return end - start; }
    float CalculateCurrentValue(float timePassed) override {
        return GetValue(startValue, rangeValue, timePassed, animationDuration);
    }
};
