// The course editor at scale, in the meadow scene as shipped (no rendering): one frame of the
// tools while a finger drags an obstacle among 200 placed ones (footprint sensors, markers, the
// router, the camera and the physics step included), and undo and redo through a history of 500
// changes of every kind; saving a 200-obstacle course, and opening the editor on it (the course
// built into the scene from its file included).
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "game/GameSetup.h"
#include "game/courses/CourseSaveData.h"
#include "game/editor/EditorCommands.h"
#include "game/editor/EditorSession.h"
#include "game/editor/SceneObjectsTools.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/CourseSelectionFlags.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// Where the saving benchmarks write their course (a per-process temp file).
std::string BenchCoursePath() {
    return (std::filesystem::temp_directory_path() / ("hoofline-editor-bench-" + std::to_string(::getpid())))
        .string();
}

struct EditorScene {
    std::string coursePath;
    engine::World world;
    std::unique_ptr<engine::SceneManager> scenes;
    bool ok = false;

    explicit EditorScene(std::string course = {}) : coursePath(std::move(course)) {
        engine::Log::SetEchoLevel(engine::LogLevel::Error, false);
        engine::Screen::SetSize(1280, 720);
        engine::RegisterEngineComponents();
        engine::RegisterRenderComponents();
        game::RegisterComponents();
        engine::InstallEngineStages(world);
        scenes = std::make_unique<engine::SceneManager>(
            world, [](std::string_view path) { return engine::Resources::LoadText(path); });
        if (!scenes->LoadSceneNow("Course_meadow")) return;
        world.RunFrame(0.02f);
        if (!EditorSession::instance)
            if (engine::GameObject* rig = scenes->templates().Get("course/EditorRig"))
                engine::Instantiate(*rig);
        CourseSelectionFlags::customMode = true;
        CourseSaveData::SelectedCourseFilePath = coursePath;
        BasicSceneLogic::SetSceneState(SceneState::editor);
        Frames(60);
        ok = EditorSession::instance && EditorSession::instance->isOpen();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(0.02f, 0.02f);
    }
    // `count` obstacles in rows over the arena: `perRow` a row, `dx` and `dz` apart (3.3 and 8
    // make every other row touch its neighbours; 4.2 and 7 leave room between all of them).
    void Fill(int count, int perRow = 20, float x0 = -32.0f, float dx = 3.3f, float z0 = -40.0f,
              float dz = 8.0f) {
        const char* names[] = {"vertical", "oxer", "wall", "water"};
        for (int i = 0; i < count; ++i)
            SceneObjectsTools::CreateSceneObject(
                EditorSession::FindAsset(names[i % 4]),
                {x0 + dx * static_cast<float>(i % perRow), 0.0f, z0 + dz * static_cast<float>(i / perRow)},
                engine::QuatIdentity(), -1, false);
        Frames(3);
    }
    void FillApart(int count) { Fill(count, 16, -33.0f, 4.2f, -42.0f, 7.0f); }
};

// Writing the course file of 200 obstacles and the start point: collecting the placed objects,
// the overlap and start-point checks, the file written beside and put in place.
void BM_EditorSave200Obstacles(benchmark::State& state) {
    const std::string path = BenchCoursePath();
    EditorScene scene(path);
    if (!scene.ok) {
        state.SkipWithError("no editor in Course_meadow");
        return;
    }
    scene.FillApart(200);
    const int last = SceneObjectsTools::instance->LastOrderedObstacle();
    SaveResult result = SaveResult::FILEERROR;
    for (auto _ : state)
        result = BasicSceneLogic::SaveCurrentCourse(-1, last);
    if (result != SaveResult::SUCCESS) state.SkipWithError(SaveResultName(result));
    state.counters["placed"] = static_cast<double>(SceneObjectsTools::PlacedObjects().size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_EditorSave200Obstacles)->Unit(benchmark::kMillisecond);

// Opening the editor on that course from the course list: the file read, 201 placed objects made
// from their templates with markers and footprints, the editor rig switched on, every obstacle in
// editor mode, and the first frame.
void BM_EditorOpen200ObstacleCourse(benchmark::State& state) {
    const std::string path = BenchCoursePath();
    EditorScene scene(path);
    if (!scene.ok) {
        state.SkipWithError("no editor in Course_meadow");
        return;
    }
    scene.FillApart(200);
    if (BasicSceneLogic::SaveCurrentCourse(-1, SceneObjectsTools::instance->LastOrderedObstacle()) !=
        SaveResult::SUCCESS) {
        state.SkipWithError("the course could not be saved");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        BasicSceneLogic::SetSceneState(SceneState::courseSelection);
        scene.Frames(3); // the old course goes
        CourseSaveData::SelectedCourseFilePath = path;
        state.ResumeTiming();
        BasicSceneLogic::SetSceneState(SceneState::editor);
        scene.world.RunFrame(0.02f, 0.02f);
    }
    state.counters["placed"] = static_cast<double>(SceneObjectsTools::PlacedObjects().size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_EditorOpen200ObstacleCourse)->Unit(benchmark::kMillisecond);

void BM_EditorToolFrame200Objects(benchmark::State& state) {
    EditorScene scene;
    if (!scene.ok) {
        state.SkipWithError("no editor in Course_meadow");
        return;
    }
    scene.Fill(200);
    SceneObjectsTools& tools = *SceneObjectsTools::instance;
    SceneEditorObject* dragged = SceneObjectsTools::PlacedAt(105);
    tools.SelectSceneObj(dragged);
    tools.EnableTranslationTool();
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 start = camera->WorldToScreenPoint(dragged->transform().position());
    engine::Input& input = engine::Input::Of(scene.world);
    input.QueueTouchDown(0, {start.x, start.y});
    scene.Frames(1);
    int frame = 0;
    for (auto _ : state) {
        // Back and forth across its neighbours, so footprints keep entering and leaving.
        const float t = static_cast<float>(frame++ % 40);
        const float dx = (t < 20.0f ? t : 40.0f - t) * 6.0f;
        input.QueueTouchMove(0, {start.x + dx, start.y});
        scene.world.RunFrame(0.02f, 0.02f);
    }
    input.QueueTouchUp(0, {start.x, start.y});
    scene.Frames(1);
    state.counters["placed"] = static_cast<double>(SceneObjectsTools::PlacedObjects().size());
}
BENCHMARK(BM_EditorToolFrame200Objects)->Unit(benchmark::kMicrosecond);

void BM_EditorUndoRedo500Steps(benchmark::State& state) {
    EditorScene scene;
    if (!scene.ok) {
        state.SkipWithError("no editor in Course_meadow");
        return;
    }
    scene.Fill(60);
    // 500 changes: placements, moves, turns and order changes, recorded as the tools record them.
    int recorded = 0;
    for (int i = 0; recorded < 500; ++i) {
        const int kind = i % 5;
        const std::vector<SceneEditorObject*> placed = SceneObjectsTools::PlacedObjects();
        SceneEditorObject* obj = placed[1 + static_cast<size_t>(i * 7) % (placed.size() - 1)];
        if (kind == 0) {
            SceneEditorObject* made = SceneObjectsTools::CreateSceneObject(
                EditorSession::FindAsset("vertical"), {-30.0f + static_cast<float>(i % 60), 0.0f, 40.0f},
                engine::QuatIdentity(), -1, false);
            EditorCommands::AddCommand(
                std::make_unique<CreateDeleteCommand>(*made, made->MyAsset.get(), false, false));
        } else if (kind == 1 || kind == 2) {
            const engine::Vec3 from = obj->transform().position();
            obj->transform().SetPosition(from + engine::Vec3(0.25f, 0.0f, 0.0f));
            EditorCommands::AddCommand(std::make_unique<TranslationCommand>(*obj, from));
        } else if (kind == 3) {
            const engine::Quat from = obj->transform().rotation();
            obj->transform().SetRotation(engine::AngleAxis(15.0f, engine::kUp) * from);
            EditorCommands::AddCommand(std::make_unique<RotationCommand>(*obj, from));
        } else {
            const int index = obj->transform().GetSiblingIndex();
            if (index > SceneObjectsTools::instance->LastOrderedObstacle())
                SceneObjectsTools::SetOrdered(obj, SceneObjectsTools::instance->LastOrderedObstacle() + 1,
                                              true);
            else
                SceneObjectsTools::SetUnordered(obj, -1, true);
        }
        ++recorded;
    }
    scene.Frames(2);
    double seconds = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        while (EditorCommands::CanUndo())
            EditorCommands::Undo();
        while (EditorCommands::CanRedo())
            EditorCommands::Redo();
        const auto t1 = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(t1 - t0).count();
        steps += 2 * EditorCommands::CommandCount();
        state.PauseTiming();
        scene.Frames(1); // the deleted objects of the pass go
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(EditorCommands::CommandCount());
    state.counters["us_per_step"] = steps ? seconds * 1e6 / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_EditorUndoRedo500Steps)->Unit(benchmark::kMillisecond);

} // namespace
