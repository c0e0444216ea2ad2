#pragma once
// The easing curves every timed transition of the game is shaped by.
//
// EaseCore is a stateless set of curve functions, one per EaseType, each named like its
// enumeration value. All of them take (t, b, c, d): the seconds passed since the transition
// began, the start value, the change (end minus start) and the duration, and answer the value
// at t. They compute in 32-bit floats on purpose: every consumer stores floats, and the shapes
// (overshoot, bounce heights) are tuned for that arithmetic.
//
// Owner: none; the functions are free to call from anywhere on the main thread.
#include <cstdint>

// Order is fixed: values are stored in authored content. Within each family the order is
// Out, In, InOut, OutIn.
enum class EaseType : int32_t {
    Linear = 0,
    ExpoEaseOut = 1,
    ExpoEaseIn = 2,
    ExpoEaseInOut = 3,
    ExpoEaseOutIn = 4,
    CircEaseOut = 5,
    CircEaseIn = 6,
    CircEaseInOut = 7,
    CircEaseOutIn = 8,
    QuadEaseOut = 9,
    QuadEaseIn = 10,
    QuadEaseInOut = 11,
    QuadEaseOutIn = 12,
    SineEaseOut = 13,
    SineEaseIn = 14,
    SineEaseInOut = 15,
    SineEaseOutIn = 16,
    CubicEaseOut = 17,
    CubicEaseIn = 18,
    CubicEaseInOut = 19,
    CubicEaseOutIn = 20,
    QuartEaseOut = 21,
    QuartEaseIn = 22,
    QuartEaseInOut = 23,
    QuartEaseOutIn = 24,
    QuintEaseOut = 25,
    QuintEaseIn = 26,
    QuintEaseInOut = 27,
    QuintEaseOutIn = 28,
    ElasticEaseOut = 29,
    ElasticEaseIn = 30,
    ElasticEaseInOut = 31,
    ElasticEaseOutIn = 32,
    BounceEaseOut = 33,
    BounceEaseIn = 34,
    BounceEaseInOut = 35,
    BounceEaseOutIn = 36,
    BackEaseOut = 37,
    BackEaseIn = 38,
    BackEaseInOut = 39,
    BackEaseOutIn = 40,
    // Jumps straight to the end value.
    Invalid = 41,
};

inline constexpr int32_t kEaseTypeCount = 42;

// Name of a value for log lines ("QuadEaseOut"); "unknown" outside the table.
const char* EaseTypeName(EaseType type);

// A curve: (seconds passed, start value, change, duration) -> value.
using Ease = float (*)(float t, float b, float c, float d);

struct EaseCore {
    // Overshoot of the Back curves, and the larger one their InOut form uses.
    static constexpr float kBackOvershoot = 1.70158f;
    static constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
    // Elastic period as a share of the duration (the InOut form stretches it by 1.5).
    static constexpr float kElasticPeriod = 0.3f;
    static constexpr float kElasticInOutPeriod = 0.3f * 1.5f;
    static constexpr float kBounceFactor = 7.5625f;

    static float Linear(float t, float b, float c, float d);

    static float ExpoEaseOut(float t, float b, float c, float d);
    static float ExpoEaseIn(float t, float b, float c, float d);
    static float ExpoEaseInOut(float t, float b, float c, float d);
    static float ExpoEaseOutIn(float t, float b, float c, float d);

    static float CircEaseOut(float t, float b, float c, float d);
    static float CircEaseIn(float t, float b, float c, float d);
    static float CircEaseInOut(float t, float b, float c, float d);
    static float CircEaseOutIn(float t, float b, float c, float d);

    static float QuadEaseOut(float t, float b, float c, float d);
    static float QuadEaseIn(float t, float b, float c, float d);
    static float QuadEaseInOut(float t, float b, float c, float d);
    static float QuadEaseOutIn(float t, float b, float c, float d);

    static float SineEaseOut(float t, float b, float c, float d);
    static float SineEaseIn(float t, float b, float c, float d);
    static float SineEaseInOut(float t, float b, float c, float d);
    static float SineEaseOutIn(float t, float b, float c, float d);

    static float CubicEaseOut(float t, float b, float c, float d);
    static float CubicEaseIn(float t, float b, float c, float d);
    static float CubicEaseInOut(float t, float b, float c, float d);
    static float CubicEaseOutIn(float t, float b, float c, float d);

    static float QuartEaseOut(float t, float b, float c, float d);
    static float QuartEaseIn(float t, float b, float c, float d);
    static float QuartEaseInOut(float t, float b, float c, float d);
    static float QuartEaseOutIn(float t, float b, float c, float d);

    static float QuintEaseOut(float t, float b, float c, float d);
    static float QuintEaseIn(float t, float b, float c, float d);
    static float QuintEaseInOut(float t, float b, float c, float d);
    static float QuintEaseOutIn(float t, float b, float c, float d);

    static float ElasticEaseOut(float t, float b, float c, float d);
    static float ElasticEaseIn(float t, float b, float c, float d);
    static float ElasticEaseInOut(float t, float b, float c, float d);
    static float ElasticEaseOutIn(float t, float b, float c, float d);

    static float BounceEaseOut(float t, float b, float c, float d);
    static float BounceEaseIn(float t, float b, float c, float d);
    static float BounceEaseInOut(float t, float b, float c, float d);
    static float BounceEaseOutIn(float t, float b, float c, float d);

    static float BackEaseOut(float t, float b, float c, float d);
    static float BackEaseIn(float t, float b, float c, float d);
    static float BackEaseInOut(float t, float b, float c, float d);
    static float BackEaseOutIn(float t, float b, float c, float d);

    static float Invalid(float t, float b, float c, float d);
};
