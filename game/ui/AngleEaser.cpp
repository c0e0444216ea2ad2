#include "game/ui/AngleEaser.h"

#include <algorithm>
#include <cmath>

float EaseAngleRange(float start, float end) {
    const float difference = end - start;
    float x = difference - std::floor(difference / 360.0f) * 360.0f;
    // Rounding can land a hair outside [0, 360) for tiny negative differences.
    x = std::clamp(x, 0.0f, 360.0f);
    return x > 180.0f ? x - 360.0f : x;
}
