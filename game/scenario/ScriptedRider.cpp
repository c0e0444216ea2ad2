#include "game/scenario/ScriptedRider.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/cameras/PlayerCamera.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ICourseErrors.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/ObstacleLookAhead.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/JumpData.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/session/scene/BasicSceneLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Tilt in g for a full turn through the default turn curve; the rider never leans harder.
constexpr float kMaxTilt = 0.5f;
// Heading error (degrees) that asks for the full tilt.
constexpr float kFullTiltError = 40.0f;
// How far in front of an obstacle the rider lines up on its axis.
constexpr float kLineUpLead = 8.0f;
// Game seconds the rider waits after the course end for late falling bars.
constexpr double kSettleSeconds = 2.0;

engine::Vec3 Horizontal(engine::Vec3 v) {
    v.y = 0.0f;
    return v;
}

} // namespace

bool ParseRideTiming(std::string_view text, RideTiming& out) {
    if (text == "good")
        out = RideTiming::good;
    else if (text == "early")
        out = RideTiming::early;
    else if (text == "late")
        out = RideTiming::late;
    else if (text == "none")
        out = RideTiming::none;
    else if (text == "slow")
        out = RideTiming::slow;
    else
        return false;
    return true;
}

std::string RideResult::Line() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "run: jumped=%d of %d, faults=%d, time=%.2f", jumped, total, faults,
                  seconds);
    std::string line = buffer;
    if (stars >= 0) line += ", stars=" + std::to_string(stars);
    return line;
}

float ScriptedRider::TakeOffDistance(const Obstacle& obstacle, RideTiming timing) {
    const float closest = obstacle.jumpData.closestJumpDistance;
    const float furthest = obstacle.jumpData.furthestJumpDistance;
    const float width = std::max(furthest - closest, 0.0f);
    switch (timing) {
    case RideTiming::good:
    case RideTiming::slow:
        return 0.5f * (closest + furthest);
    case RideTiming::early:
        return furthest + std::max(0.6f * width, 0.6f);
    case RideTiming::late:
        return std::max(closest * 0.35f, 0.05f);
    case RideTiming::none:
        break;
    }
    return -1.0f;
}

void ScriptedRider::OnPhysicsStep() {
    ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    PlayerController* horse =
        manager ? dynamic_cast<PlayerController*>(manager->playerController.get()) : nullptr;
    Controller* input = horse ? horse->InputController() : nullptr;
    if (!input) return;
    m_input = input;
    Obstacle* next = manager->NextObstacle();
    m_tilt = 0.0f;
    if (next) {
        // Aim at a point on the obstacle's axis in front of it, closer as the horse comes in, so
        // the horse arrives straight.
        const engine::Vec3 P = horse->transform().position();
        const engine::Vec3 O = next->transform().position();
        const engine::Vec3 F =
            glm::normalize(Horizontal(next->transform().forward()) + engine::Vec3(1e-6f, 0, 0));
        const float ahead = -glm::dot(Horizontal(P - O), F); // > 0 in front of the obstacle
        const float lead = ahead > 0.0f ? std::clamp(0.6f * ahead, 0.0f, kLineUpLead) : kLineUpLead;
        const engine::Vec3 target = O - F * lead;
        const engine::Vec3 toTarget = Horizontal(target - P);
        const engine::Vec3 heading = Horizontal(horse->transform().forward());
        const float lt = glm::length(toTarget), lh = glm::length(heading);
        if (lt > 1e-4f && lh > 1e-4f) {
            const engine::Vec3 a = heading / lh, b = toTarget / lt;
            const float sign = glm::cross(a, b).y >= 0.0f ? 1.0f : -1.0f;
            const float error = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * engine::kRad2Deg;
            m_tilt = std::clamp(sign * error / kFullTiltError, -1.0f, 1.0f) * kMaxTilt;
        }
        if (timing != RideTiming::none && m_pressedFor != next) {
            const ObstacleLookAhead* sensor = horse->ObstacleSensor();
            if (sensor && sensor->FacingObstacle.get() == next &&
                sensor->FacingObstacleDistance <= TakeOffDistance(*next, timing)) {
                input->ExternalJump(true);
                m_pressedFor = next;
                ++m_presses;
            }
        }
    }
    if (timing == RideTiming::slow) {
        // A dawdling rider: brakes now and then, never on the last metres before a fence.
        m_clock += time().deltaTime();
        const ObstacleLookAhead* sensor = horse->ObstacleSensor();
        const bool nearFence = next && sensor && sensor->FacingObstacle.get() == next &&
                               sensor->FacingObstacleDistance < 2.5f * next->jumpData.furthestJumpDistance;
        const bool brake = !nearFence && std::fmod(m_clock, 2.0f) < 1.3f;
        if (brake && !m_braking) input->ExternalBrake();
        if (!brake && m_braking) input->EndExternalMove();
        m_braking = brake;
    }
    if (steer)
        input->SetAcceleration(engine::Vec3(m_tilt, 0.0f, 0.0f));
    else
        m_tilt = 0.0f;
}

void ScriptedRider::OnDestroyed() {
    // The riding screen's input outlives the rider: the device steers it again.
    if (Controller* input = m_input.get()) {
        input->ClearAcceleration();
        if (m_braking) input->EndExternalMove();
    }
}

RideResult RunScriptedRide(engine::World& world, const std::function<void()>& runFrame, RideTiming timing,
                           double maxSeconds) {
    RideResult result;
    ObstacleCourseManager* manager = ObstacleCourseManager::instance;
    if (!manager) {
        engine::Log::Error("ride: no course manager in the scene");
        return result;
    }
    if (const BasicSceneLogic* scene = BasicSceneLogic::instance)
        if (const CourseData* course = scene->CurrentCourseData())
            result.targetTime = course->CompletionTimeTarget();

    // A run starts from a fresh build (bars back on their supports, the first obstacle next), as
    // the riding screen's reset does; then, as the riding screen does at run start: a new horse, initialised
    // with the rider's input and the location's hoof dust, the run enabled and listened to.
    ObstacleCourseManager::BuildCourse(false);
    ObstacleCourseManager::SpawnPlayer(true);
    PlayerController* horse = dynamic_cast<PlayerController*>(manager->playerController.get());
    if (!horse) {
        engine::Log::Error("PlayerController is missing");
        return result;
    }
    engine::GameObject& riderObject = world.CreateObject("ScriptedRider", &manager->transform());
    Controller& input = riderObject.AddComponent<Controller>();
    ScriptedRider& rider = riderObject.AddComponent<ScriptedRider>();
    rider.timing = timing;
    horse->DisableControlOverride();
    horse->Initialize(&input, BasicSceneLogic::instance
                                  ? BasicSceneLogic::instance->SceneSpecificHoofParticles()
                                  : nullptr);
    if (PlayerCamera* camera = PlayerCamera::Instance) {
        camera->UpdateFromController(false, false, 0.0f, 0.0f, 0.0f, true);
        camera->SetControlOptions(horse->CamOptions.get(), nullptr);
    }
    manager->SetEnabled(true);

    bool ended = false;
    double endedAt = 0.0;
    const double start = world.time().time();
    engine::Subscription onEnd = ObstacleCourseManager::StartCourseEndAnimation.Subscribe([&] {
        if (ended) return;
        ended = true;
        endedAt = world.time().time();
    });
    const int32_t faultsBefore = GameServices::Get<ICourseErrors>(world).faultsReported();
    while (!ended && world.time().time() - start < maxSeconds && ObstacleCourseManager::instance == manager)
        runFrame();
    // Bars knocked at the last obstacle are still falling; the run's faults are those counted
    // by the time the result would be shown.
    const double settleUntil = world.time().time() + (ended ? kSettleSeconds : 0.0);
    while (world.time().time() < settleUntil && ObstacleCourseManager::instance == manager)
        runFrame();

    if (ObstacleCourseManager::instance == manager) {
        result.jumped = manager->nextObstacleIndex;
        result.total = manager->obstacleCount();
    }
    result.faults = GameServices::Get<ICourseErrors>(world).faultsReported() - faultsBefore;
    result.finished = ended;
    result.seconds = (ended ? endedAt : world.time().time()) - start;
    world.Destroy(riderObject);
    return result;
}
