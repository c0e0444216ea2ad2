/*
 * Tests derive from this fixture and find its pointers filled once SetUp has run. SetUp parses the
 * controller text into a runtime, builds the course, obstacle, rig and model in the world, and
 * binds the runtime to the model's animator. A test then calls Face to choose what lies ahead and
 * Frames to move world and animation on together.
 */
#pragma once
// A flat riding test scene: a course manager with one obstacle ahead of a ridden horse rig whose
// model runs a small jump controller. The sensor's outputs are set by hand (it is switched off),
// so each test decides what the horse faces.
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/World.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/CourseBridge.h"
#include "game/riding/horse/HorseAnimator.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/horse/ObstacleLookAhead.h"
#include "game/riding/horse/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>

namespace ridingtest {

inline constexpr const char* kHorseController = R"({
  "parameters": [
    {"name": "Speed", "type": "float"}, {"name": "Turn", "type": "float"},
    {"name": "Brake", "type": "bool"}, {"name": "Jump", "type": "trigger"},
    {"name": "InterruptJump", "type": "trigger"}, {"name": "JumpType", "type": "int"},
    {"name": "JumpAnimationSpeed", "type": "float", "default": 1.0},
    {"name": "CourseEndIdle", "type": "trigger"}
  ],
  "clips": [{"name": "Run", "length": 1.0, "loop": true}, {"name": "Jump", "length": 1.0}],
  "layers": [{"name": "Base", "states": [
    {"name": "Run", "clip": "Run", "transitions": [
      {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}]}]},
    {"name": "Jump", "tag": "JumpState", "clip": "Jump", "speedParameter": "JumpAnimationSpeed",
     "behaviours": ["JumpStateBehavior"],
     "transitions": [{"to": "Run", "hasExitTime": true, "exitTime": 1.0}]}
  ]}]
})";

class RidingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHorseComponents();
        auto loaded = engine::AnimatorControllerLoader::LoadFromString(kHorseController, "test_horse.json");
        // A fatal assertion only leaves this function, so after a failed parse the pointers stay
        // null and GoogleTest skips the test body.
        ASSERT_TRUE(loaded.ok());
        runtime = std::make_unique<engine::AnimatorRuntime>(loaded.controller);

        manager = &world.CreateObject("Course").AddComponent<ObstacleCourseManager>();
        engine::GameObject& obstacleObject = world.CreateObject("Vertical");
        obstacleObject.transform().SetPosition(engine::Vec3(0, 0, 10));
        obstacle = &obstacleObject.AddComponent<Obstacle>();
        obstacle->jumpData.closestJumpDistance = 2.0f;
        obstacle->jumpData.furthestJumpDistance = 4.0f;
        obstacle->jumpData.preJumpAutoSpeed = 0.6f;
        obstacle->jumpOrder = 0;
        manager->obstacles.push_back(obstacle);

        engine::GameObject& rig = world.CreateObject("Horse");
        horse = &rig.AddComponent<PlayerController>();
        sensor = &rig.AddComponent<ObstacleLookAhead>();
        sensor->playerController = horse;
        sensor->SetEnabled(false);
        engine::GameObject& model = world.CreateObject("Model", &rig.transform());
        animator = &model.AddComponent<HorseAnimator>();
        // The entry uses the same name as the Jump state and clip in the controller text.
        animator->jumpStateAirTimes.push_back({"Jump", 0.6f});
        animator->BindRuntime(runtime.get());
        controller = &world.CreateObject("RidingScreen").AddComponent<Controller>();
        horse->Initialize(controller, nullptr);
    }

    // One frame of one physics step, then the animation, as the engine orders them.
    void Frames(int count) {
        // World and runtime get the same step, so their clocks stay level: a count of 50 is one
        // second for both.
        for (int i = 0; i < count; ++i) {
            world.RunFrame(0.02f);
            runtime->Update(0.02f);
        }
    }
    void Face(Obstacle* o, float distance) {
        sensor->FacingObstacle = o;
        sensor->FacingObstacleDistance = distance;
    }

    // Members are destroyed in reverse order, so the runtime goes before the world. The animator
    // is bound to it by raw pointer and must not use it while the world is taken down.
    engine::World world;
    std::unique_ptr<engine::AnimatorRuntime> runtime;
    ObstacleCourseManager* manager = nullptr;
    Obstacle* obstacle = nullptr;
    PlayerController* horse = nullptr;
    ObstacleLookAhead* sensor = nullptr;
    HorseAnimator* animator = nullptr;
    Controller* controller = nullptr;
};

} // namespace ridingtest
