#pragma once
// Eases an angle in degrees the short way round: from 350 to 10 it turns +20, not -340.
// The end value handed back after the end is the one given to Start, not a wrapped copy.
// Owner: the component it animates for; lifetime that of its owner.
#include "game/ui/FloatEaser.h"

// Shortest signed turn from start to end in degrees, in (-180, 180]; a half turn either way
// counts as +180.
float EaseAngleRange(float start, float end);

class AngleEaser : public FloatEaser {
public:
    explicit AngleEaser(EaseType EasingMethod) : FloatEaser(EasingMethod) {}

protected:
    float GetRange(float start, float end) override { return EaseAngleRange(start, end); }
};
