// The shipped parcours content under real physics: every location scene loads, every packaged
// course builds into a run, bars rest on their supports until knocked and fault only on the
// ground, and a body passing through an obstacle's volume counts it. A plain kinematic box stands
// in for the horse, so these checks hold whatever the horse's tuning.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/RecordingServices.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ICourseErrors.h"
#include "game/courses/CourseData.h"
#include "game/courses/CourseSaveData.h"
#include "game/editor/EditorSetup.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/obstacles/ObstaclePiece.h"
#include "game/riding/obstacles/ObstacleSensor.h"
#include "game/riding/obstacles/PlayerSpawn.h"
#include "game/riding/obstacles/RidingSetup.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/ui/UiSetup.h"

#include <gtest/gtest.h>

namespace {

const char* kLocations[][2] = {
    {"meadow", "Meadow"}, {"lakeside", "Lakeside"}, {"forest", "Forest"}, {"beach", "Beach"}};

class CourseContent : public ::testing::Test {
protected:
    std::shared_ptr<RecordingSoundPlayer> sounds;
    int32_t faults() { return GameServices::Get<ICourseErrors>(world).faultsReported(); }
    void SetUp() override {
        engine::RegisterEngineComponents();
        engine::RegisterRenderComponents();
        RegisterHorseComponents();
        RegisterRidingComponents();
        // The scene holds the editor rig, and placed objects carry the editor's markers and footprint.
        UISystem::RegisterUiComponents();
        RegisterEditorComponents();
        sounds = InstallFake<ISoundPlayer, RecordingSoundPlayer>(world);
        engine::InstallEngineStages(world);
        scenes = std::make_unique<engine::SceneManager>(
            world, [](std::string_view path) { return engine::Resources::LoadText(path); });
        CourseSelectionFlags::customMode = false;
    }
    void TearDown() override { CourseSaveData::SelectedCourseFilePath.clear(); }

    void Ride(const std::string& location, const std::string& folder, const std::string& course) {
        ASSERT_TRUE(scenes->LoadSceneNow("Course_" + location));
        world.RunFrame(0.02f);
        ASSERT_NE(BasicSceneLogic::instance, nullptr);
        CourseSaveData::SelectedCourseFilePath = PackagedCoursePath(folder, course);
        BasicSceneLogic::SetSceneState(SceneState::riding);
        ObstacleCourseManager::instance->SetEnabled(true);
    }

    // A box the size of a horse's body on the horse's layer, with an obstacle sensor inside.
    engine::GameObject& MakeBody() {
        engine::GameObject& body = world.CreateObject("Body");
        body.SetLayer(ObstaclePiece::playerCollisionLayer);
        body.SetActive(false);
        body.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(0.8f, 0.8f, 1.6f));
        body.AddComponent<engine::Rigidbody>().SetKinematic(true);
        engine::GameObject& sensor = world.CreateObject("Sensor", &body.transform());
        sensor.SetLayer(15); // the rig's layer; its own body, as on the horse
        sensor.AddComponent<engine::Rigidbody>().SetKinematic(true);
        auto& trigger = sensor.AddComponent<engine::SphereCollider>();
        trigger.SetTrigger(true);
        trigger.SetRadius(0.3f);
        sensor.AddComponent<ObstacleSensor>();
        body.SetActive(true);
        return body;
    }

    // Moves the body along the obstacle's jump direction through it at the given height.
    void PassThrough(engine::GameObject& body, const Obstacle& obstacle, float height, float speed = 6.0f) {
        const engine::Vec3 o = obstacle.transform().position();
        const engine::Vec3 f = obstacle.transform().forward();
        body.transform().SetRotation(obstacle.transform().rotation());
        for (float s = -6.0f; s <= 6.0f; s += speed * 0.02f) {
            body.transform().SetPosition(o + f * s + engine::Vec3(0.0f, height, 0.0f));
            world.RunFrame(0.02f);
        }
        for (int i = 0; i < 100; ++i)
            world.RunFrame(0.02f);
    }

    engine::World world;
    std::unique_ptr<engine::SceneManager> scenes;
};

} // namespace

TEST_F(CourseContent, EveryPackagedCourseOfEveryLocationBuildsARun) {
    for (const auto& location : kLocations) {
        const std::vector<std::string> courses = ListPackagedCourses(location[1]);
        // Five courses from easy to hard, the practice course first, where a new child starts.
        EXPECT_GE(courses.size(), 5u) << location[0];
        EXPECT_EQ(courses.empty() ? "" : courses.front(), "0_tutorial") << location[0];
        for (const std::string& course : courses) {
            engine::LogCapture log;
            Ride(location[0], location[1], course);
            const CourseData* data = BasicSceneLogic::instance->CurrentCourseData();
            ASSERT_NE(data, nullptr);
            EXPECT_GT(data->CompletionTimeTarget(), 0) << course;
            ObstacleCourseManager& manager = *ObstacleCourseManager::instance;
            EXPECT_TRUE(manager.playerSpawn) << location[0] << "/" << course;
            EXPECT_GE(manager.obstacleCount(), 2) << course;
            EXPECT_EQ(manager.obstacleCount() + 1, BasicSceneLogic::instance->SceneObjectsCount()) << course;
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
                << location[0] << "/" << course << ": "
                << (log.entries().empty() ? "" : log.entries()[0].text);
            // Left alone, every bar stays on its supports.
            for (int i = 0; i < 100; ++i)
                world.RunFrame(0.02f);
            EXPECT_EQ(faults(), 0) << course;
        }
    }
}

TEST_F(CourseContent, AKnockedBarFaultsOnceOnTheGroundAndAClearPassDoesNot) {
    Ride("meadow", "Meadow", "3_medium"); // vertical, oxer, water, wall, vertical
    ObstacleCourseManager& manager = *ObstacleCourseManager::instance;
    ASSERT_EQ(manager.obstacleCount(), 5);
    engine::GameObject& body = MakeBody();

    PassThrough(body, *manager.obstacles[0], 2.0f); // well above the bar
    EXPECT_EQ(manager.nextObstacleIndex, 1);
    EXPECT_EQ(faults(), 0);

    PassThrough(body, *manager.obstacles[1], 1.0f); // through both rows of the oxer
    EXPECT_EQ(manager.nextObstacleIndex, 2);
    EXPECT_EQ(faults(), 1);
    EXPECT_EQ(sounds->CountClip("barHit"), 2);
    for (ObstaclePiece* bar : manager.obstacles[1]->gameObject().GetComponentsInChildren<ObstaclePiece>())
        EXPECT_LT(bar->transform().position().y, 0.3f);

    PassThrough(body, *manager.obstacles[2], 0.6f); // through the water
    EXPECT_EQ(manager.nextObstacleIndex, 3);
    EXPECT_EQ(faults(), 2);

    PassThrough(body, *manager.obstacles[3], 0.9f); // into the wall
    EXPECT_EQ(faults(), 3);

    // A rebuild puts the knocked bars back on their supports and they stay there.
    ObstacleCourseManager::BuildCourse(true);
    for (int i = 0; i < 100; ++i)
        world.RunFrame(0.02f);
    for (ObstaclePiece* bar : manager.obstacles[1]->gameObject().GetComponentsInChildren<ObstaclePiece>())
        EXPECT_GT(bar->transform().position().y, 0.7f);
    EXPECT_EQ(faults(), 3);
}

TEST_F(CourseContent, TheHorseIsSpawnedRemovedAndStoppedAfterTheLastObstacle) {
    Ride("meadow", "Meadow", "0_tutorial");
    ObstacleCourseManager& manager = *ObstacleCourseManager::instance;
    ASSERT_TRUE(ObstacleCourseManager::SpawnPlayer(false));
    PlayerController* horse = dynamic_cast<PlayerController*>(manager.playerController.get());
    ASSERT_NE(horse, nullptr);
    EXPECT_NEAR(glm::distance(horse->transform().position(), manager.playerSpawn->transform().position()),
                0.0f, 1e-4f);
    EXPECT_TRUE(ObstacleCourseManager::SpawnPlayer(false));
    EXPECT_EQ(manager.playerController.get(), horse); // one horse at a time
    ASSERT_TRUE(ObstacleCourseManager::SpawnPlayer(true));
    EXPECT_NE(manager.playerController.get(), horse);
    world.RunFrame(0.02f);
    horse = dynamic_cast<PlayerController*>(manager.playerController.get());

    for (const auto& obstacle : manager.obstacles)
        manager.TryJump(obstacle.get());
    EXPECT_TRUE(horse->overrideControl);
    EXPECT_FLOAT_EQ(horse->moveOverride, 0.0f);
    EXPECT_FALSE(horse->jumpOverride);

    ObstacleCourseManager::HidePlayer();
    EXPECT_FALSE(horse->gameObject().activeInHierarchy());
    ObstacleCourseManager::DeletePlayer();
    EXPECT_FALSE(manager.playerController);
    world.RunFrame(0.02f);
    EXPECT_EQ(manager.transform().childCount(), 1u); // only the order line is left
}
