#pragma once
// The obstacle and course-run types the ridden horse talks to. The horse's sources include this
// file instead of the obstacle headers directly, so they build before the obstacle subsystem is
// present; a minimal stand-in with the same names is used until then.
#if __has_include("game/riding/obstacles/ObstacleCourseManager.h")
#include "game/riding/obstacles/JumpIndicator.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#else
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "game/riding/horse/JumpData.h"

#include <cstdint>
#include <vector>

// Stand-in: an obstacle is its jump data and its place in the run.
class Obstacle : public engine::Component {
public:
    JumpData jumpData;
    int32_t jumpOrder = -1;
};

enum class JumpIndicatorValidity : int32_t { Fail = 0, Pass = 1, Uncertain = 2 };

// Stand-in: remembers what it was last told.
class JumpIndicator : public engine::Component {
public:
    static inline JumpIndicator* instance = nullptr;
    float Value = 0.0f;
    JumpIndicatorValidity lastValidity = JumpIndicatorValidity::Fail;
    bool fading = false;
    static void SetValue(float value, JumpIndicatorValidity certainty) {
        if (!instance) return;
        instance->Value = engine::Clamp01(value);
        instance->lastValidity = certainty;
    }
    static void SetFade(bool fade) {
        if (instance) instance->fading = fade;
    }

protected:
    void OnCreated() override { instance = this; }
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }
};

// Stand-in: the run's jump order and which obstacle is next.
class ObstacleCourseManager : public engine::Component {
public:
    static inline ObstacleCourseManager* instance = nullptr;
    std::vector<engine::Ref<Obstacle>> obstacles;
    int32_t nextObstacleIndex = 0;
    Obstacle* NextObstacle() const {
        if (nextObstacleIndex < 0 || nextObstacleIndex >= static_cast<int32_t>(obstacles.size()))
            return nullptr;
        return obstacles[static_cast<size_t>(nextObstacleIndex)].get();
    }

protected:
    void OnCreated() override { instance = this; }
    void OnDestroyed() override {
        if (instance == this) instance = nullptr;
    }
};
#endif
