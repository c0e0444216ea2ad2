/*
 * Gives riding tests a working course scene without any shipped content. SetUp registers the
 * components, installs recording fakes, fills a map of template texts that the scene manager loads
 * from, and then builds the scene inactive and switches it on. A test next calls SelectCourse,
 * which writes a real course file and makes it the selected one, and has the course built from it.
 * The short accessors at the end go through the static instances of the scene logic and the course
 * manager, so they work only while this scene lives. TearDown puts the static selection back for
 * the next test.
 */
#pragma once
// A small parcours scene built in code: scene logic with an obstacle root, a course manager, a
// jump indicator, and obstacle templates given as content text. Courses are written as user
// files into a temporary folder and selected the way the course list does.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "game/RecordingServices.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ICourseErrors.h"
#include "game/courses/CourseFile.h"
#include "game/courses/CourseSaveData.h"
#include "game/courses/EditorObjectAsset.h"
#include "game/riding/obstacles/JumpIndicator.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/obstacles/PlayerSpawn.h"
#include "game/riding/obstacles/RidingSetup.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace coursetest {

// Obstacle with an arrow and `bars` loose bars; the last child may be water or a wall.
inline std::string ObstacleTemplate(const std::string& name, int bars, const std::string& extra = "") {
    // The arrow comes first in every template, so each later child can simply begin with a comma.
    // Its id is what the Obstacle component's "arrow" field points to.
    std::string children = R"({"name": "Arrow", "id": "arrow"})";
    // Bars are stacked 0.4 apart from a height of 0.5: with two bars, Bar0 lies at 0.5 and Bar1 at
    // 0.9. With no bars the loop adds nothing.
    for (int i = 0; i < bars; ++i)
        children += R"(, {"name": "Bar)" + std::to_string(i) + R"(", "layer": 21, "position": [0, )" +
                    std::to_string(0.5 + 0.4 * i) +
                    R"(, 0], "components": [{"type": "ObstaclePiece", "onHitSound": "barHit"}]})";
    // The extra text must be one complete JSON object without a leading comma, as the comma is
    // added here.
    if (!extra.empty()) children += ", " + extra;
    return R"({"name": ")" + name + R"(", "components": [{"type": "Obstacle", "arrow": "arrow",
        "jumpData": {"closestJumpDistance": 1.5, "furthestJumpDistance": 4}}], "children": [)" +
           children + "]}";
}

// Every UI state request as "state/style".
class NamedUIStates : public IUIStates {
public:
    explicit NamedUIStates(std::vector<std::string>& out) : m_out(out) {}
    void SetState(UISystem::UIStateID state, UISystem::UIStateStyle style) override {
        m_out.push_back(std::string(engine::ToName(state)) + "/" + std::string(engine::ToName(style)));
    }
    // No groups are offered; this fake only records state requests.
    std::vector<IGlobal*> Groups() override { return {}; }

private:
    // Refers to the fixture's list, so a test reads the requests there without needing this
    // object.
    std::vector<std::string>& m_out;
};

class CourseFixture : public ::testing::Test {
protected:
    // Declared before the world, so they outlive it.
    std::vector<std::string> uiStates;
    std::shared_ptr<RecordingSoundPlayer> sounds;
    std::shared_ptr<SwitchSettings> soundSwitch;
    // Faults the obstacles reported in this world.
    int32_t faults() { return GameServices::Get<ICourseErrors>(world).faultsReported(); }

    void SetUp() override {
        engine::RegisterEngineComponents();
        RegisterRidingComponents();
        // The world's services and the fixture share each fake, so a test can read or switch it
        // while the game code uses it.
        sounds = InstallFake<ISoundPlayer, RecordingSoundPlayer>(world);
        soundSwitch = InstallFake<IGameSettings, SwitchSettings>(world);
        world.services().Provide<IUIStates>(std::make_shared<NamedUIStates>(uiStates));
        // The process id and the test's name keep tests running side by side out of each other's
        // files. Clearing the folder first removes what an aborted run with the same name may have
        // left.
        folder = std::filesystem::temp_directory_path() /
                 ("hoofline-course-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        files["templates/obstacles/spawn"] =
            R"({"name": "spawn", "components": [{"type": "PlayerSpawn", "marker": "marker"}],
                "children": [{"name": "Marker", "id": "marker"}]})";
        files["templates/obstacles/vertical"] = ObstacleTemplate("vertical", 1);
        files["templates/obstacles/oxer"] = ObstacleTemplate("oxer", 2);
        files["templates/obstacles/water"] = ObstacleTemplate(
            "water", 0,
            R"({"name": "Water", "components": [{"type": "ObstacleWater", "onHitSound": "splash"}]})");
        files["templates/obstacles/wall"] =
            ObstacleTemplate("wall", 0, R"({"name": "Wall", "components": [{"type": "ErrorOnHitPiece"}]})");
        files["templates/course/SceneObject"] =
            R"({"name": "SceneObject", "components": [{"type": "SceneEditorObject", "goalObject": "goal",
                "selectionMarker": "ring"}], "children": [{"name": "Goal", "id": "goal", "active": false},
                {"name": "Ring", "id": "ring"}]})";
        // Templates are looked up when they are asked for, so a test can still change the map
        // after SetUp. A path that is not in the map is reported as missing through nullopt.
        scenes = std::make_unique<engine::SceneManager>(
            world, [this](std::string_view p) -> std::optional<std::string> {
                // The map compares plain std::string keys and cannot search by string_view, hence
                // the copy.
                auto it = files.find(std::string(p));
                if (it == files.end()) return std::nullopt;
                return it->second;
            });

        // Components of an inactive object are created on activation, after their fields are set,
        // as with scene content.
        engine::GameObject& sceneRoot = world.CreateObject("Course");
        sceneRoot.SetActive(false);
        engine::GameObject& obstacleRoot = world.CreateObject("Obstacles", &sceneRoot.transform());
        engine::GameObject& indicatorObject = world.CreateObject("JumpIndicator", &sceneRoot.transform());
        engine::GameObject& markerObject = world.CreateObject("Marker", &indicatorObject.transform());
        auto& indicatorComponent = indicatorObject.AddComponent<JumpIndicator>();
        indicatorComponent.marker = &markerObject;
        indicatorComponent.identityScale = 2.0f;
        auto& logic = sceneRoot.AddComponent<BasicSceneLogic>();
        logic.obstacleRoot = &obstacleRoot;
        logic.SceneObjectTemplate = "course/SceneObject";
        logic.publicCheeringAnimator = &sceneRoot;
        // Links each template path to the name that course records use. "gone" is listed here but
        // has no text in the file map, so a course naming it meets a missing template.
        logic.assetDataMap = {{"obstacles/spawn", "spawn"}, {"obstacles/vertical", "vertical"},
                              {"obstacles/oxer", "oxer"},   {"obstacles/water", "water"},
                              {"obstacles/wall", "wall"},   {"obstacles/gone", "gone"}};
        world.CreateObject("CourseManager", &sceneRoot.transform()).AddComponent<ObstacleCourseManager>();
        sceneRoot.SetActive(true);
        world.RunFrame(0.02f);
        // Start-up makes state requests of its own; dropping them leaves only those a test causes.
        uiStates.clear();
        // Set after the scene is up, since the courses of these tests are user files. The flag is
        // static, so TearDown has to reset it.
        CourseSelectionFlags::customMode = true;
    }

    void TearDown() override {
        // Runs while the world still exists, as members are destroyed only after TearDown. The
        // path is static and would otherwise point the next test at a deleted file.
        CourseSaveData::SelectedCourseFilePath.clear();
        CourseSelectionFlags::customMode = false;
        std::filesystem::remove_all(folder);
    }

    // Writes a course of the given template names (spaced 10 units apart along z) and selects it.
    std::string SelectCourse(const std::vector<std::string>& names, const std::string& fileName = "course") {
        // The position in the list sets the place: "spawn", "vertical", "oxer" land at z 0, 10 and
        // 20, all unrotated.
        std::vector<ObstacleData> records;
        for (size_t i = 0; i < names.size(); ++i)
            records.emplace_back(names[i], engine::Vec3(0.0f, 0.0f, 10.0f * static_cast<float>(i)),
                                 engine::Vec3(0.0f));
        // The first name is expected to be the spawn, which is no obstacle, so three names are
        // written with a count of 2. The list must therefore hold at least the spawn.
        const CourseFileWriteResult bytes =
            WriteCourseFile(60, records, static_cast<int32_t>(names.size()) - 1);
        const std::filesystem::path path = folder / fileName;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is selected. Binary mode keeps the bytes unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes.data()),
                   static_cast<std::streamsize>(bytes.bytes.size()));
        CourseSaveData::SelectedCourseFilePath = path.string();
        return path.string();
    }

    BasicSceneLogic& logic() { return *BasicSceneLogic::instance; }
    ObstacleCourseManager& manager() { return *ObstacleCourseManager::instance; }
    engine::GameObject& obstacleRoot() { return *logic().ObstacleRoot(); }
    // Counts from 0 and leaves out the spawn. The index is not checked, so the course must be
    // built and i must be below the number of obstacles.
    Obstacle& obstacle(int i) { return *manager().obstacles[static_cast<size_t>(i)]; }
    engine::GameObject& arrowOf(int i) { return *obstacle(i).arrow.get(); }
    engine::GameObject* goalOf(int i) {
        // The placed object is a parent of the obstacle, so the search goes upwards. Without such
        // a parent the result is null, which callers have to expect.
        auto* placed = obstacle(i).GetComponentInParent<SceneEditorObject>(true);
        return placed ? placed->goalObject.get() : nullptr;
    }

    // Members are destroyed in reverse order, so the scene manager goes before the file map and
    // the world it was built on.
    engine::World world;
    std::map<std::string, std::string> files;
    std::unique_ptr<engine::SceneManager> scenes;
    std::filesystem::path folder;
};

} // namespace coursetest
