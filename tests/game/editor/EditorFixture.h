/*
 * Gives editor tests a running scene and a finger to work it with. SetUp builds the world and
 * serves templates from an in-memory map. A test may then write a course file, opens the editor,
 * and acts by queuing touches and running frames, so results come out of the normal frame loop.
 * The editor helpers read static instances, so OpenEditor has to succeed before they are used.
 * TearDown resets the static course selection, which would otherwise reach the next test.
 */
#pragma once
// A parcours scene built in code with the real placed-object template and editor rig: ground,
// physics, a course manager with its order line, obstacle templates with footprints. The editor
// opens as the scenarios open it (scene state `editor`), and touches go through the editor's
// router at screen points computed by the editor camera.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/courses/CourseFile.h"
#include "game/courses/CourseSaveData.h"
#include "game/editor/EditorCameraHandler.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorSetup.h"
#include "game/editor/ObjectListTools.h"
#include "game/editor/OverlapSensor.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/editor/SelectionMarker.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/obstacles/RidingSetup.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/ui/UiSetup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace editortest {

// The shipped template (as the build wrote it, layer numbers in place).
inline std::string ReadTemplate(const std::string& path) {
    // A template that can't be loaded becomes empty text, so the loader in SetUp still finds its
    // key and hands out an empty string instead of nothing.
    return engine::Resources::LoadText(path).value_or(std::string());
}

// Name and type are pasted into the JSON unescaped, so they must not contain quotes or
// backslashes. The overlap box is 1 high with its centre at 0.5, so it stands on the ground; sx
// and sz are its full widths, 3.4 being written as 3.400000.
inline std::string ObstacleTemplate(const std::string& name, const std::string& type, float sx, float sz) {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
           R"(", "editorOverlapArea": {"center": [0, 0.5, 0], "size": [)" + std::to_string(sx) + ", 1, " +
           std::to_string(sz) + R"(]}}], "children": [{"name": "Marker", "id": "marker"}]})";
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name their components by type, so the types are registered before the first
        // template is instantiated.
        engine::RegisterEngineComponents();
        engine::RegisterRenderComponents();
        RegisterRidingComponents();
        RegisterHorseComponents();
        UISystem::RegisterUiComponents();
        RegisterEditorComponents();
        engine::Screen::SetSize(1280, 720);
        engine::PhysicsStage::Install(world);
        // Process id and test name keep test processes running side by side out of each other's
        // folders; the removal below clears what a run with the same id may have left.
        folder = std::filesystem::temp_directory_path() /
                 ("hoofline-editor-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        files["templates/obstacles/spawn"] = ObstacleTemplate("spawn", "PlayerSpawn", 2, 3);
        // Footprints decide the overlap tests: two unrotated obstacles 3.4 wide overlap in x while
        // their centres are less than 3.4 apart, so a distance of 1 overlaps and 15 does not.
        files["templates/obstacles/vertical"] = ObstacleTemplate("vertical", "Obstacle", 3.4f, 2);
        files["templates/obstacles/oxer"] = ObstacleTemplate("oxer", "Obstacle", 3.4f, 3);
        files["templates/course/SceneObject"] = ReadTemplate("templates/course/SceneObject");
        files["templates/course/EditorRig"] = ReadTemplate("templates/course/EditorRig");
        scenes = std::make_unique<engine::SceneManager>(
            world, [this](std::string_view p) -> std::optional<std::string> {
                // The map is searched at each request. Its keys carry the templates/ prefix, while
                // the scene logic and the rig lookup below name their templates without it.
                auto it = files.find(std::string(p));
                if (it == files.end()) return std::nullopt;
                return it->second;
            });

        engine::GameObject& sceneRoot = world.CreateObject("Course");
        // The scene stays inactive while it is built, so the logic and the course manager have
        // their fields filled in before they are activated.
        sceneRoot.SetActive(false);
        engine::GameObject& root = world.CreateObject("Obstacles", &sceneRoot.transform());
        auto& logic = sceneRoot.AddComponent<BasicSceneLogic>();
        logic.obstacleRoot = &root;
        logic.SceneObjectTemplate = "course/SceneObject";
        logic.publicCheeringAnimator = &sceneRoot;
        // The names on the right are the ones course records use, as in test_vertical; Place takes
        // the short form, as in vertical.
        logic.assetDataMap = {{"obstacles/spawn", "test_spawn"},
                              {"obstacles/vertical", "test_vertical"},
                              {"obstacles/oxer", "test_oxer"}};
        engine::GameObject& managerObject = world.CreateObject("CourseManager", &sceneRoot.transform());
        engine::GameObject& line = world.CreateObject("OrderLine", &managerObject.transform());
        auto& lineRenderer = line.AddComponent<engine::LineRenderer>();
        // Red at 0 and blue at 1 are the ends that the marker ring colours are compared with.
        lineRenderer.colorGradient.SetKeys({{{1, 0, 0, 1}, 0.0f}, {{0, 0, 1, 1}, 1.0f}}, {{1.0f, 0.0f}});
        managerObject.AddComponent<ObstacleCourseManager>().obstacleOrderLine = &line;
        engine::GameObject& ground = world.CreateObject("Ground", &sceneRoot.transform());
        ground.SetLayer(31);
        ground.transform().SetPosition({0, -0.5f, 0});
        // One unit high with its centre at -0.5, the box has its top at y = 0, the height Screen
        // and SelectCourse assume. It reaches 55 to either side in x and 65 in z, which sets where
        // a drag runs off the ground.
        ground.AddComponent<engine::BoxCollider>().SetSize({110, 1, 130});
        sceneRoot.SetActive(true);
        engine::Instantiate(*scenes->templates().Get("course/EditorRig"), nullptr, false);
        world.RunFrame(0.02f);
        CourseSelectionFlags::customMode = true;
    }

    void TearDown() override {
        CourseSaveData::SelectedCourseFilePath.clear();
        CourseSelectionFlags::customMode = false;
        std::filesystem::remove_all(folder);
    }

    // A course file of (name, x, z, yaw) records with that order, selected for the editor.
    void SelectCourse(const std::vector<std::tuple<std::string, float, float, float>>& records,
                      int lastOrdered) {
        // Call this before OpenEditor. lastOrdered goes to the writer unchecked, so a test can
        // store an order that doesn't fit the records, such as 99 for three of them or -7.
        std::vector<ObstacleData> data;
        for (const auto& [name, x, z, yaw] : records)
            data.emplace_back(name, engine::Vec3(x, 0.0f, z), engine::Vec3(0.0f, yaw, 0.0f));
        const CourseFileWriteResult bytes = WriteCourseFile(-1, data, lastOrdered);
        const std::filesystem::path path = folder / "course";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is selected.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes.data()),
                   static_cast<std::streamsize>(bytes.bytes.size()));
        CourseSaveData::SelectedCourseFilePath = path.string();
    }

    void OpenEditor() {
        BasicSceneLogic::SetSceneState(SceneState::editor);
        // Sixty frames are 1.2 seconds of game time for the editor to open. A failed ASSERT below
        // leaves this helper but not the test that called it.
        Frames(60);
        ASSERT_TRUE(EditorSession::instance && EditorSession::instance->isOpen());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(0.02f, 0.02f);
    }

    engine::Vec2 Screen(float x, float z) {
        // Uses the main camera as it stands at the moment of the call, so a point computed before
        // a camera move no longer matches its ground point afterwards.
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({x, 0.0f, z});
        return {s.x, s.y};
    }

    // One finger along the ground points, a frame per point, through the real touch path.
    void Finger(const std::vector<engine::Vec2>& groundPoints, int stepsBetween = 6) {
        // Needs at least one point; a point's y holds the ground z. The whole screen path is
        // computed before the press, so camera movement during the drag does not bend it. Two
        // points with six steps give seven positions.
        engine::Input& input = engine::Input::Of(world);
        std::vector<engine::Vec2> path{Screen(groundPoints[0].x, groundPoints[0].y)};
        for (size_t i = 1; i < groundPoints.size(); ++i)
            for (int s = 1; s <= stepsBetween; ++s) {
                // Steps are even on the ground, not on the screen: from 15 to 1 in six steps the
                // first move goes to about 12.67.
                const engine::Vec2 g = groundPoints[i - 1] + (groundPoints[i] - groundPoints[i - 1]) *
                                                                 (static_cast<float>(s) / stepsBetween);
                path.push_back(Screen(g.x, g.y));
            }
        input.QueueTouchDown(0, path.front());
        Frames(1);
        // One move per frame lets the editor handle every position by itself instead of several at
        // once.
        for (size_t i = 1; i < path.size(); ++i) {
            input.QueueTouchMove(0, path[i]);
            Frames(1);
        }
        input.QueueTouchUp(0, path.back());
        Frames(2);
    }
    void Tap(float x, float z) {
        engine::Input& input = engine::Input::Of(world);
        // Press and release are queued before a frame runs, with no move between them, which sets
        // a tap apart from Finger's drag.
        input.QueueTouchDown(0, Screen(x, z));
        input.QueueTouchUp(0, Screen(x, z));
        Frames(3);
    }
    // Drags a new object of the template in from the bottom of the screen to the ground point.
    SceneEditorObject* Place(const std::string& name, float x, float z) {
        ObjectListTools& drag = *EditorSession::instance->placement.get();
        // The asset is armed before the press, so the drag that follows has an object to bring in.
        drag.Arm(EditorSession::FindAsset(name));
        engine::Input& input = engine::Input::Of(world);
        const engine::Vec2 from(640, 10), to = Screen(x, z);
        input.QueueTouchDown(0, from);
        Frames(1);
        for (int i = 1; i <= 8; ++i) {
            // Here the steps are even on the screen. The eighth has factor 1 and lands on the
            // target, so the release happens where the finger already is.
            input.QueueTouchMove(0, from + (to - from) * (static_cast<float>(i) / 8.0f));
            Frames(1);
        }
        input.QueueTouchUp(0, to);
        Frames(2);
        return drag.lastPlaced();
    }

    SceneObjectsTools& tools() { return *SceneObjectsTools::instance; }
    std::vector<SceneEditorObject*> placed() { return SceneObjectsTools::PlacedObjects(); }
    // Index 0 is the start point in an opened course, and ordered obstacles follow in jump order.
    SceneEditorObject* At(int i) { return SceneObjectsTools::PlacedAt(i); }
    static int Overlap(SceneEditorObject* o) { return SceneObjectsTools::SensorOf(*o)->OverlapCount(); }
    static bool RedBox(SceneEditorObject* o) {
        // An overlap sensor may have no box object, which counts as not shown; activeInHierarchy
        // also requires the parents to be active.
        engine::GameObject* box = SceneObjectsTools::SensorOf(*o)->visualObject.get();
        return box && box->activeInHierarchy();
    }
    static std::string Badge(SceneEditorObject* o) {
        return SceneObjectsTools::MarkerOf(*o)->orderNumberMarkerText->text();
    }

    // Members are destroyed in reverse order, so the scene manager goes before the template map
    // its loader reads and before the world it was given.
    engine::World world;
    std::map<std::string, std::string> files;
    std::unique_ptr<engine::SceneManager> scenes;
    std::filesystem::path folder;
};

} // namespace editortest
