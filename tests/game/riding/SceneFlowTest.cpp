/*
 * Drives the scene logic through its static state changes and checks the objects placed below the
 * obstacle root, the UI states asked for and the log. Entering riding or the editor builds the
 * course whose path CourseSaveData holds, so a test selects a file first; going to course
 * selection takes everything down again. The later tests cover saving, location settings, the
 * order of the scene loader's events, and what survives a scene change.
 */
#include "CourseFixture.h"

#include "engine/storage/PlayerFolder.h"
#include "game/GameSetup.h"
#include "game/core/services/IScreens.h"
#include "game/session/scene/SceneLoader.h"
#include "game/session/scene/SceneSpecificData.h"
#include "game/session/scene/SceneTypeSetter.h"

using coursetest::CourseFixture;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SceneFlow : public CourseFixture {};

TEST_F(SceneFlow, RidingPlacesTheFileInOrderAndGoesToBoosterSelection) {
    SelectCourse({"spawn", "vertical", "oxer"});
    BasicSceneLogic::SetSceneState(SceneState::riding);
    EXPECT_EQ(BasicSceneLogic::CurrentState(), SceneState::riding);
    // Fatal, because the loop below dereferences a child for each of the three names.
    ASSERT_EQ(logic().SceneObjectsCount(), 3);
    const char* names[] = {"spawn", "vertical", "oxer"};
    for (int i = 0; i < 3; ++i) {
        engine::Transform& placed = *obstacleRoot().transform().GetChild(static_cast<size_t>(i));
        EXPECT_EQ(placed.gameObject().name(), names[i]);
        EXPECT_FLOAT_EQ(placed.localPosition().z, 10.0f * static_cast<float>(i));
        // The template instance sits at the placed object's origin, named like the template.
        engine::Transform* asset = placed.Find(names[i]);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->localPosition(), engine::Vec3(0.0f));
        // Selection rings are off for a ride.
        EXPECT_FALSE(placed.Find("Ring")->gameObject().activeSelf());
    }
    // Entering riding asks for exactly one UI state, and it is the booster selection, not the ride
    // itself.
    EXPECT_EQ(uiStates, std::vector<std::string>{"boosterSelection/standard"});
    ASSERT_NE(logic().CurrentCourseData(), nullptr);
    EXPECT_EQ(logic().CurrentCourseData()->CompletionTimeTarget(), 60);
}

TEST_F(SceneFlow, ReenteringRidingForTheSameFileKeepsThePlacedObjects) {
    SelectCourse({"spawn", "vertical"});
    BasicSceneLogic::SetSceneState(SceneState::riding);
    // The address is kept to prove identity later: a rebuilt object could have the same name and
    // position.
    engine::GameObject* first = &obstacleRoot().transform().GetChild(1)->gameObject();
    first->transform().SetLocalPosition(engine::Vec3(3.0f, 0.0f, 4.0f)); // an editor change
    // A jump attempt is made before re-entry, so the index checked below is read after a run that
    // has been used.
    manager().TryJump(&obstacle(0));
    BasicSceneLogic::SetSceneState(SceneState::riding);
    ASSERT_EQ(logic().SceneObjectsCount(), 2);
    EXPECT_EQ(&obstacleRoot().transform().GetChild(1)->gameObject(), first);
    EXPECT_EQ(first->transform().localPosition(), engine::Vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(manager().nextObstacleIndex, 0); // only the run was rebuilt

    // Another file replaces them.
    SelectCourse({"spawn", "oxer", "oxer"}, "other");
    BasicSceneLogic::SetSceneState(SceneState::riding);
    world.RunFrame(0.02f);
    ASSERT_EQ(logic().SceneObjectsCount(), 3);
    EXPECT_EQ(obstacleRoot().transform().GetChild(1)->gameObject().name(), "oxer");
}

TEST_F(SceneFlow, CourseSelectionDestroysEverythingPlacedAlsoUnsavedObjects) {
    SelectCourse({"spawn", "vertical"});
    BasicSceneLogic::SetSceneState(SceneState::editor);
    EXPECT_EQ(uiStates, std::vector<std::string>{"courseEditor/instant"});
    // This object is placed straight under the root and is in no file, so clearing by the file's
    // records alone would miss it.
    world.CreateObject("added in the editor", &obstacleRoot().transform());
    struct CountingHistory : IEditorHistory {
        int cleared = 0;
        void Clear() override { ++cleared; }
    };
    // Installed after the editor was entered, so the single clear counted below belongs to the
    // move to course selection.
    auto history = InstallFake<IEditorHistory, CountingHistory>(world);
    BasicSceneLogic::SetSceneState(SceneState::courseSelection);
    const int cleared = history->cleared;
    EXPECT_EQ(logic().SceneObjectsCount(), 0);
    EXPECT_EQ(logic().CurrentCourseData(), nullptr);
    EXPECT_EQ(cleared, 1);
    // Selecting the same file again builds it anew.
    BasicSceneLogic::SetSceneState(SceneState::riding);
    // The path has not changed, but the earlier objects are gone, so the shortcut that keeps
    // placed objects must not apply here.
    EXPECT_EQ(logic().SceneObjectsCount(), 2);
}

TEST_F(SceneFlow, BrokenOrEmptySelectionsBuildNothingAndNeverCrash) {
    engine::LogCapture log;
    // No file is selected at all: there is no course data and nothing is placed.
    CourseSaveData::SelectedCourseFilePath.clear();
    BasicSceneLogic::SetSceneState(SceneState::riding);
    EXPECT_EQ(logic().CurrentCourseData(), nullptr);
    EXPECT_EQ(logic().SceneObjectsCount(), 0);

    // A file cut short keeps the records read before the break.
    const std::string path = SelectCourse({"spawn", "vertical", "oxer"});
    // Cutting ten bytes off the end damages the last of the three records, so two objects remain.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    BasicSceneLogic::SetSceneState(SceneState::riding);
    EXPECT_EQ(logic().SceneObjectsCount(), 2);

    CourseSaveData::SelectedCourseFilePath = (folder / "missing").string();
    BasicSceneLogic::SetSceneState(SceneState::riding);
    // The two objects of the shortened file must go as well, although the new file cannot be
    // opened.
    EXPECT_EQ(logic().SceneObjectsCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open"));
}

// Through the wiring a normal start installs (the app's player folder, no scenario commands): the
// player's course lands in the courses folder of the player folder, below the location's folder.
TEST_F(SceneFlow, SavingWritesThePlacedObjectsBackAndRefusesBadNames) {
    const std::optional<engine::PlayerFolder> player = engine::PlayerFolder::Open(folder / "player");
    ASSERT_TRUE(player);
    // Provided before the services are installed, so the folder is already there when they are set
    // up.
    world.services().Provide<engine::PlayerFolder>(std::make_shared<engine::PlayerFolder>(*player));
    game::InstallServices(world);
    world.CreateObject("Settings").AddComponent<SceneSpecificData>().courseID = "meadow";
    world.RunFrame(0.02f);
    SelectCourse({"spawn", "nothing", "vertical"});
    BasicSceneLogic::SetSceneState(SceneState::editor);
    // The name would lead out of the courses folder, so it is refused. The scene must stay usable,
    // since the next line saves from it.
    EXPECT_EQ(BasicSceneLogic::SaveNewCourse("../escape", 30, 1), SaveResult::FILEERROR);
    EXPECT_EQ(BasicSceneLogic::SaveNewCourse("mine", 30, 2), SaveResult::SUCCESS);
    // A successful save also makes the new file the selected course.
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath,
              (player->root() / "courses" / "Meadow" / "mine").string());
    // A fresh object reads the file from disk, so the checks cover what was written and not what
    // is still in memory.
    CourseData written(CourseSaveData::SelectedCourseFilePath);
    ASSERT_TRUE(written.LoadRawDataFromFile());
    ASSERT_EQ(written.CourseAssets()->size(), 2u); // the placeholder is not written
    // Leaving out the placeholder moves the vertical from position 2 in the scene to position 1 in
    // the file.
    EXPECT_EQ((*written.CourseAssets())[1].ObstacleAssetName, "vertical");
    EXPECT_EQ(written.LastOrderedObstacleIndex(), 1);
}

TEST_F(SceneFlow, CrowdAndLocationSettings) {
    engine::GameObject& settingsObject = world.CreateObject("Settings");
    auto& settings = settingsObject.AddComponent<SceneSpecificData>();
    settings.idCheerSound1 = "cheer1";
    settings.idCheerSound2 = "cheer2";
    settings.boosterDisabledIndeces = {2};
    world.RunFrame(0.02f);
    // Four levels give three sounds, so one of them is silent; the last level, 3, is the one that
    // publicCheer keeps.
    for (int level : {-1, 0, 2, 3})
        BasicSceneLogic::SetPublicCheering(level);
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"cheer1", "cheer1", "cheer2"}));
    EXPECT_EQ(logic().publicCheer(), 3);
    EXPECT_TRUE(SceneSpecificData::CheckBoosterEnabled(1));
    EXPECT_FALSE(SceneSpecificData::CheckBoosterEnabled(2));
    // The list is read on each query: emptying it enables booster 2 at once, with no frame in
    // between.
    settings.boosterDisabledIndeces.clear();
    EXPECT_TRUE(SceneSpecificData::CheckBoosterEnabled(2));

    // Destroyed at once and not at the end of a frame, so the static calls below already find no
    // instance. They must log an error and return.
    world.DestroyImmediate(settingsObject);
    engine::LogCapture log;
    SceneSpecificData::PlayMusic(true, true);
    BasicSceneLogic::SetPublicCheering(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SceneSpecificData.PlayMusic: no instance set!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SceneSpecificData.PlayCheerSound: no instance set!"));
    // A missing animator is a separate case with its own message, and it must not crash either.
    logic().publicCheeringAnimator = nullptr;
    BasicSceneLogic::SetPublicCheering(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "public cheer animator not present in scene specific settings"));
}

TEST_F(SceneFlow, LoaderCoversLoadsAndUncoversOrReportsAMissingScene) {
    files["scenes/Course_test"] = R"({"objects": [{"name": "Loaded"}]})";
    engine::GameObject& overlay = world.CreateObject("Overlay");
    // The overlay has to survive the load it carries out, because that load replaces the scene it
    // was created in.
    world.DontDestroyOnLoad(overlay);
    overlay.AddComponent<SceneLoader>();
    world.RunFrame(0.02f);
    std::vector<std::string> events;
    // An unexpected false is noted as "out?", which makes the comparison of the whole event list
    // fail.
    auto out = SceneLoader::OnSceneFadeOut.Subscribe([&](bool v) { events.push_back(v ? "out" : "out?"); });
    auto in =
        SceneLoader::OnSceneFadeIn.Subscribe([&](bool v) { events.push_back(v ? "in-shown" : "in-loaded"); });
    auto load = SceneLoader::OnLoadScene.Subscribe([&] { events.push_back("load"); });

    SceneLoader::LoadScene("Course_test", "courseSelection");
    // The target state is asked for in the very frame the screen that asked for the change gives
    // way (the world map hides on "out"): a frame later, the old scene's screen would flash up.
    bool stateWithTheFadeOut = false;
    // Stops in the frame of the first event, so a state asked for any later would leave the flag
    // false.
    for (int i = 0; i < 30 && events.empty(); ++i) {
        world.RunFrame(0.02f);
        if (!events.empty())
            stateWithTheFadeOut =
                std::find(uiStates.begin(), uiStates.end(), "courseSelection/instant") != uiStates.end();
    }
    EXPECT_TRUE(stateWithTheFadeOut);
    for (int i = 0; i < 30 && (events.empty() || events.back() != "in-shown"); ++i)
        world.RunFrame(0.02f);
    EXPECT_NE(world.Find("Loaded"), nullptr);
    // The fade-in event fires twice with false after the load and once with true when the scene is
    // shown.
    EXPECT_EQ(events, (std::vector<std::string>{"out", "load", "in-loaded", "in-loaded", "in-shown"}));
    EXPECT_FLOAT_EQ(SceneLoader::instance->progress, 1.0f);
    EXPECT_NE(std::find(uiStates.begin(), uiStates.end(), "courseSelection/instant"), uiStates.end());

    // Begins only now, so the error found below comes from the missing scene and not from the load
    // before it.
    engine::LogCapture log;
    SceneLoader::LoadScene("Course_nowhere", "courseSelection");
    for (int i = 0; i < 5; ++i)
        world.RunFrame(0.02f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "SceneLoader.DelayedSceneChange: scene not found: Course_nowhere"));
    EXPECT_TRUE(SceneLoader::instance->show); // the overlay stays
}

TEST_F(SceneFlow, SceneKindAndObjectsThatOutliveTheirScene) {
    // Both scenes carry a setter with a different kind, while only the first has a Keeper. Finding
    // a Keeper after the second load therefore means that it was carried over.
    files["scenes/Course_test"] = R"({"objects": [{"name": "Kind", "components": [
        {"type": "SceneTypeSetter", "sceneType": "parcour"}]},
        {"name": "Keeper", "components": [{"type": "DontDestroyOnLoad"}]}]})";
    files["scenes/Other"] = R"({"objects": [{"name": "Kind", "components": [
        {"type": "SceneTypeSetter", "sceneType": "paddock"}]}]})";
    ASSERT_TRUE(scenes->LoadSceneNow("Course_test"));
    // The components do their work during this frame: the setter publishes the scene kind, and the
    // keeper's component marks its object and removes itself.
    world.RunFrame(0.02f);
    EXPECT_EQ(SceneTypeSetter::currentType, SceneType::parcour);
    engine::GameObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetComponent<DontDestroyOnLoad>(), nullptr); // it removed itself
    ASSERT_TRUE(scenes->LoadSceneNow("Other"));
    world.RunFrame(0.02f);
    EXPECT_EQ(SceneTypeSetter::currentType, SceneType::paddock);
    // Looked up by name again, so the check does not rely on the pointer taken before the second
    // load.
    EXPECT_NE(world.Find("Keeper"), nullptr);
}

// The player camera lies below the scene flow and finds the course selection view through the
// world's parcours scene: the scene logic offers itself while it is the parcours scene.
TEST_F(SceneFlow, TheSceneLogicOffersItsCourseSelectionViewUntilItIsUnset) {
    engine::GameObject& view = world.CreateObject("CourseSelectionCamera");
    logic().courseSelectionCameraAnimation = &view;
    EXPECT_EQ(GameServices::Get<IParcoursScene>(world).CourseSelectionCameraAnimation(), &view);
    BasicSceneLogic::Unset();
    // The view object still exists and the service still answers, so the null comes from unsetting
    // the scene logic.
    EXPECT_EQ(GameServices::Get<IParcoursScene>(world).CourseSelectionCameraAnimation(), nullptr);
}
