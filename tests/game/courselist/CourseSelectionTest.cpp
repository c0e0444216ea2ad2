// The course list against the shipped main scene and the meadow's packaged courses: list order,
// unlocking by record stars, what a card shows of its records, and the remembered list position.
#include "game/courselist/CourseSelection.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/PlayerFolder.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UiSetup.h"
#include "game/GameSetup.h"
#include "game/core/services/PlayerStorage.h"
#include "game/courselist/CourseSelectionEntry.h"
#include "game/courses/CourseSaveData.h"
#include "game/session/Game.h"
#include "game/session/scene/StartLocation.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UiWidgetAccess.h"

#include "tests/engine/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace Widgets = UISystem::UiWidgetAccess;

// File names of the packaged meadow courses in list order. They serve as card names, as the ends
// of course paths and as parts of the record keys.
const char* const kNames[] = {"0_tutorial", "1_easy", "2_easy", "3_medium", "4_hard"};

// Loads the real main scene into a new world for each test. The in-memory store belongs to the
// fixture object, which the test framework creates anew per test, so records planted by one test
// never reach the next. The class-wide flags do outlive a test and have to be set and put back by
// hand.
class CourseSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The initialiser of a static runs once per process, so the component types are registered
        // a single time although SetUp runs before each test.
        static const bool registered = [] {
            engine::RegisterEngineComponents();
            engine::RegisterUiComponents();
            game::RegisterComponents();
            return true;
        }();
        (void)registered;
        engine::Resources::SetRoot(HOOFLINE_SOURCE_ASSETS);
        // The size is fixed because the scroll test below works with exact layout widths.
        engine::Screen::SetSize(1280, 720);
        StartLocation::enabled = false;
        CourseSelection::customMode = false;
        world = std::make_unique<engine::World>();
        engine::InstallEngineStages(*world);
        // Provided before the services are installed and the scene is loaded, so both can find it.
        // The fixture shares ownership, which lets SetRecord write into the same store the game
        // reads.
        world->services().Provide<engine::KeyValueStore>(store);
        // Scene text comes through Resources, so the root set above must be in place before the
        // first load.
        scenes = std::make_unique<engine::SceneManager>(
            *world, [](std::string_view path) { return engine::Resources::LoadText(path); });
        game::InstallServices(*world);
        ASSERT_TRUE(scenes->LoadSceneNow("MainScene"));
        Frames(2);
        // The helpers below dereference the list without a check. A fatal failure in SetUp keeps
        // the test body from running, so a scene that did not come up stops here instead of
        // crashing later.
        ASSERT_NE(CourseSelection::instance, nullptr);
        ASSERT_NE(Game::instance(), nullptr);
        // The paths and keys in these tests are spelled out for the meadow and would match nothing
        // at another location.
        ASSERT_EQ(Game::instance()->selectedParcours()->id, "meadow");
    }
    void TearDown() override {
        // The scene manager was built on the world, so it goes first.
        scenes.reset();
        world.reset();
        StartLocation::enabled = true;
        // The list's modes are the game's own class-wide flags: left set, they turn later tests'
        // screens (the booster choice among them) into the editor's.
        CourseSelection::customMode = false;
        CourseSelection::editorMode = false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(0.02f, 0.02f);
    }
    // Plants a record straight in the store, under the course path followed by the field name, for
    // example "Courses/Meadow/1_easyrecordStars". Without stars it writes nothing, which leaves
    // the course with no record at all. Tests call Fill() afterwards so that the cards are built
    // from the new values.
    void SetRecord(const std::string& name, std::optional<int> stars, float time = 40.0f, int errors = 0) {
        const std::string key = "Courses/Meadow/" + name;
        if (!stars) return;
        store->SetInt(key + "recordStars", *stars);
        store->SetFloat(key + "recordTime", time);
        store->SetInt(key + "recordErrorCount", errors);
    }
    CourseSelection& List() { return *CourseSelection::instance; }
    // Fill() replaces the cards, so a reference taken before it must not be used after it. An
    // index past the end throws.
    CourseSelectionEntry& Entry(size_t i) { return *List().sortedCourses.at(i).get(); }
    // Finds a part of a card by its full scene path, built from the card's object name:
    // "Badge/Label" on the first card becomes
    // "UI/CourseSelection/List/Content/0_tutorial/Badge/Label".
    engine::GameObject* Child(CourseSelectionEntry& e, const char* path) {
        return world->Find("UI/CourseSelection/List/Content/" + e.gameObject().name() + "/" + path);
    }

    // Declared before the world, so it is destroyed after it.
    std::shared_ptr<engine::MemoryKeyValueStore> store = std::make_shared<engine::MemoryKeyValueStore>();
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::SceneManager> scenes;
};

TEST_F(CourseSelectionTest, ListsThePackagedCoursesInIndexOrderWithTheirDifficulty) {
    List().Fill();
    ASSERT_EQ(List().sortedCourses.size(), 5u);
    const char* const badges[] = {"Practice", "Easy", "Easy", "Medium", "Hard"};
    // Read from the scene tree and not from sortedCourses, so the order on screen is checked
    // separately from the order in the list.
    std::vector<std::string> hierarchy;
    for (engine::Transform* child : world->Find("UI/CourseSelection/List/Content")->transform().children())
        hierarchy.push_back(child->gameObject().name());
    // The new-course card stays first (hidden in this mode), the cards follow in list order.
    std::vector<std::string> expected{"NewCourse"};
    expected.insert(expected.end(), std::begin(kNames), std::end(kNames));
    EXPECT_EQ(hierarchy, expected);
    int32_t longest = 0;
    for (size_t i = 0; i < 5; ++i) {
        CourseSelectionEntry& e = Entry(i);
        EXPECT_EQ(e.gameObject().name(), kNames[i]);
        EXPECT_EQ(e.index, static_cast<int32_t>(i));
        EXPECT_EQ(e.FilePath, std::string("Courses/Meadow/") + kNames[i]);
        // The two paths differ in one letter: this key uses the location's id "meadow", while the
        // file path is spelled "Meadow". Stored results depend on that difference staying as it
        // is.
        EXPECT_EQ(e.wrongResultsSavegameKey, std::string("Courses/meadow/") + kNames[i]);
        // Cards count from one, so index 0 shows "1".
        EXPECT_EQ(Widgets::GetText(Child(e, "Header/Name")), std::to_string(i + 1));
        EXPECT_EQ(Widgets::GetText(Child(e, "Badge/Label")), badges[i]);
        // The longest course has to be known before any bar can be checked, hence the second loop.
        longest = std::max(longest, e.AssetCount());
    }
    // The bar shows the obstacles against the location's longest course.
    for (size_t i = 0; i < 5; ++i) {
        const CourseSelectionEntry& e = Entry(i);
        // One is taken off both counts before dividing. With 11 assets against a longest course of
        // 21 the bar is 10 / 20 = 0.5, and the longest course itself fills it to 1.
        EXPECT_FLOAT_EQ(e.difficultyBarSize(),
                        static_cast<float>(e.AssetCount() - 1) / static_cast<float>(longest - 1));
    }
    // Filling again replaces the cards instead of adding to them.
    List().Fill();
    // Five course cards plus the new-course card, which stays in the tree even while hidden.
    EXPECT_EQ(world->Find("UI/CourseSelection/List/Content")->transform().childCount(), 6u);
}

TEST_F(CourseSelectionTest, ACourseOpensWhenTheOneBeforeHasTwoRecordStars) {
    // Record stars 3, 2, 1, none, none: the third still opens (the second has two), the fourth
    // does not (the third has only one), nor the fifth.
    const std::optional<int> stars[] = {3, 2, 1, std::nullopt, std::nullopt};
    for (size_t i = 0; i < 5; ++i)
        SetRecord(kNames[i], stars[i]);
    List().Fill();
    // A course's own stars play no part in opening it: the third is open with just one star of its
    // own.
    const bool playable[] = {true, true, true, false, false};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Entry(i).IsPlayable, playable[i]) << kNames[i];
        // The lock and the ride button are opposites, so a card never shows both or neither.
        EXPECT_EQ(Child(Entry(i), "Locked")->activeSelf(), !playable[i]) << kNames[i];
        EXPECT_EQ(Child(Entry(i), "Ride")->activeSelf(), playable[i]) << kNames[i];
    }
}

TEST_F(CourseSelectionTest, ACardShowsItsRecordOnlyWhenThereIsOne) {
    SetRecord("0_tutorial", 5, 41.25f, 4); // stars stored above the three a card has
    List().Fill();
    CourseSelectionEntry& played = Entry(0);
    EXPECT_EQ(played.recordStarCount, 3);
    EXPECT_EQ(played.StarsOn(), 3);
    // No target was planted, so this time comes from the packaged course file, shown with three
    // decimals.
    EXPECT_EQ(Widgets::GetText(Child(played, "Target")), "10.000");
    EXPECT_TRUE(Child(played, "Best")->activeSelf());
    EXPECT_EQ(Widgets::GetText(Child(played, "Best")), "41.250");
    EXPECT_EQ(Widgets::GetText(Child(played, "Faults")), "4");

    // A course without a record shows only its target time, its stars off.
    CourseSelectionEntry& fresh = Entry(1);
    EXPECT_EQ(fresh.StarsOn(), 0);
    EXPECT_EQ(Widgets::GetText(Child(fresh, "Target")), "13.000");
    // The whole label is switched off, since a missing record time reads as -1 and must not appear
    // as a time.
    EXPECT_FALSE(Child(fresh, "Best")->activeSelf());
    EXPECT_FALSE(Child(fresh, "Faults")->activeSelf());
}

TEST_F(CourseSelectionTest, TheListOpensCentredOnTheCourseLastStarted) {
    struct Case {
        // The course index saved as last started, which may lie past the end of the list.
        int32_t stored;
        float position;
    };
    // Content: 30 + 5 cards of 300 with 36 between + 30 = 1704 units in a view of 1220. Card 2's
    // centre is at 852: (852 - 610) / (1704 - 1220) = 0.5. The last card (or any index past it)
    // would go beyond the end and stops there; the first card needs no scrolling.
    for (const Case c : {Case{0, 0.0f}, Case{2, 0.5f}, Case{4, 1.0f}, Case{99, 1.0f}}) {
        // Stored before Fill(), as the list takes its opening position from it. For card 4 the
        // centre is 30 + 4 * 336 + 150 = 1524, and (1524 - 610) / 484 is about 1.89, held to 1.
        // For card 0 it is 180, which gives a negative value, held to 0.
        CourseSaveData::SetLastPlayedCourseIndex("meadow", c.stored);
        List().Fill();
        // The position depends on where the cards lie, so the layout gets a few frames before it
        // is read.
        Frames(4);
        EXPECT_NEAR(List().listPosition(), c.position, 0.01f) << c.stored;
    }
    // Starting a course stores its position for the next time the list opens.
    SetRecord("0_tutorial", 2);
    SetRecord("1_easy", 2);
    List().Fill();
    List().LoadCourse(Entry(2), false);
    EXPECT_EQ(CourseSaveData::GetLastPlayedCourseIndex("meadow"), 2);
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath, "Courses/Meadow/2_easy");
    EXPECT_EQ(CourseSaveData::SelectedWrongSaveKey, "Courses/meadow/2_easy");
    EXPECT_FALSE(CourseSelection::editorMode);
}

} // namespace

// A damaged file in the player's list says so on its card and is not ridden, so it can earn no
// stars or records; the whole course beside it plays as usual.
TEST_F(CourseSelectionTest, ADamagedUserCourseSaysSoAndIsNotRidden) {
    const engine::testing_support::TempFolder folder;
    // Points player storage at the temporary folder. User courses are looked for below it in
    // "courses" and then the location's file name, not its id.
    world->services().Provide<IPlayerStorage>(std::make_shared<PlayerStorage>(folder.path()));
    const std::string location = Game::instance()->selectedParcours()->filename;
    const std::filesystem::path dir = folder / "courses" / location;
    std::filesystem::create_directories(dir);
    const std::vector<ObstacleData> records = {{"PlayerSpawn", {0, 0, 0}, {0, 0, 0}},
                                               {"fence", {1, 0, 5}, {0, 0, 0}}};
    // Target time 45, with the fence at index 1 as the last ordered obstacle. Both files below
    // come from these same bytes, so the cut is the one difference between them.
    const CourseFileWriteResult file = WriteCourseFile(45, records, 1);
    ASSERT_TRUE(file.ok);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the list reads it.
    std::ofstream(dir / "a whole", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()),
               static_cast<std::streamsize>(file.bytes.size()));
    // The whole file has 8 + 36 + 30 + 4 = 78 bytes. Dropping 9 removes the four-byte index and
    // the last five bytes of the fence record. Dropping four or fewer would leave both records
    // whole, and the course would not count as damaged.
    std::ofstream(dir / "b cut", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()),
               static_cast<std::streamsize>(file.bytes.size() - 9));

    CourseSelection::customMode = true;
    // The selection is static and may still hold a course from an earlier test, which would spoil
    // the check for an empty path below.
    CourseSaveData::ClearSelection();
    List().Fill();
    ASSERT_EQ(List().sortedCourses.size(), 2u);
    CourseSelectionEntry* whole = nullptr;
    CourseSelectionEntry* cut = nullptr;
    // The cards are told apart by their state and not by position, because files written one right
    // after the other may share a creation time. If both had the same state, one pointer would
    // stay null and fail the assertion below.
    for (const auto& ref : List().sortedCourses)
        (ref.get()->courseData->Damaged() ? cut : whole) = ref.get();
    ASSERT_TRUE(whole && cut);
    EXPECT_EQ(Widgets::GetText(Child(*cut, "Target")), "Damaged");
    EXPECT_EQ(Widgets::GetText(Child(*whole, "Target")), "45.000");

    // The damaged card is pressed first, while the selection is still empty; after the whole
    // course it would hold that one's path.
    cut->OnButton("launch");
    EXPECT_TRUE(CourseSaveData::SelectedCourseFilePath.empty()) << "a damaged course is not ridden";
    whole->OnButton("launch");
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath, whole->FilePath);
    CourseSelection::customMode = false;
    CourseSaveData::ClearSelection();
}

namespace {

// The player's own list: a folder of course files stamped with their creation times, and the
// user mode switched on for the test's length.
class UserCourseListTest : public CourseSelectionTest {
protected:
    void SetUp() override {
        // Must come first: it builds the world used on the next line, and it switches customMode
        // off, which would undo the setting below.
        CourseSelectionTest::SetUp();
        world->services().Provide<IPlayerStorage>(std::make_shared<PlayerStorage>(folder.path()));
        dir = folder / "courses" / Game::instance()->selectedParcours()->filename;
        std::filesystem::create_directories(dir);
        CourseSelection::customMode = true;
        CourseSaveData::ClearSelection();
    }
    void TearDown() override {
        // The clock is held outside the fixture, so one left in place would go on stamping files
        // written by later tests.
        engine::PlayerFolder::SetCreationClock({});
        CourseSelection::customMode = false;
        CourseSaveData::ClearSelection();
        // Comes last because it destroys the world.
        CourseSelectionTest::TearDown();
    }
    // A course file made at `minute` past a fixed hour.
    std::string Write(const std::string& name, int32_t target, int minute) {
        // Built from a fixed hour, so the order of files depends on the minute alone and not on
        // how fast the test runs.
        const auto at =
            std::chrono::system_clock::time_point(std::chrono::hours(400000) + std::chrono::minutes(minute));
        // Set before the write, which is when the file gets its stamp. The time is captured by
        // value because the clock outlives this call.
        engine::PlayerFolder::SetCreationClock([at] { return at; });
        const std::vector<ObstacleData> records = {{"PlayerSpawn", {0, 0, 0}, {0, 0, 0}},
                                                   {"fence", {1, 0, 5}, {0, 0, 0}}};
        const CourseFileWriteResult file = WriteCourseFile(target, records, 1);
        // A fatal assertion can't be used in a function that returns a value, so a failure here is
        // recorded and the helper goes on.
        EXPECT_TRUE(file.ok);
        const std::filesystem::path path = dir / name;
        EXPECT_TRUE(engine::PlayerFolder::WriteAtomic(path, file.bytes).ok());
        // The full path is also the key under which the course's statistics are kept.
        return path.string();
    }
    // Gives null when no card has that name, which the delete test relies on.
    CourseSelectionEntry* Named(const std::string& name) { return List().FindEntry(name); }
    // Answers the open question by pressing one of its buttons. Frames run before it so the popup
    // can open, and after it so the answer can take effect. The fatal assertion leaves this helper
    // only, and the calling test carries on.
    void Answer(const std::string& button) {
        Frames(3);
        UISystem::PopupManager* popups = UISystem::PopupManager::instance();
        ASSERT_TRUE(popups && popups->IsPopupOpen()) << "a question was asked";
        popups->OnButton(button);
        Frames(3);
    }

    const engine::testing_support::TempFolder folder;
    std::filesystem::path dir;
};

TEST_F(UserCourseListTest, NewCardFirstThenCoursesOldestFirstAndWhyOneCannotBeRidden) {
    // The names are chosen so that sorting by name would give the opposite order.
    Write("zebra", 30, 1);
    Write("apple", -1, 2); // saved by the editor, not test-ridden yet
    List().Fill();
    Frames(2);
    ASSERT_EQ(List().sortedCourses.size(), 2u);
    EXPECT_EQ(Entry(0).gameObject().name(), "zebra") << "oldest first, not by name";
    EXPECT_EQ(Entry(1).gameObject().name(), "apple");
    // This card belongs to the scene and is not rebuilt by Fill(), so the pointer is still good
    // after the second Fill() below. The two entry references are not.
    engine::GameObject* card = world->Find("UI/CourseSelection/List/Content/NewCourse");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->activeInHierarchy());
    EXPECT_EQ(card->transform().parent()->GetChild(0), &card->transform()) << "the new card leads the list";

    CourseSelectionEntry& ready = *Named("zebra");
    CourseSelectionEntry& draft = *Named("apple");
    EXPECT_TRUE(ready.IsRidable());
    EXPECT_TRUE(Child(ready, "Ride")->activeInHierarchy());
    EXPECT_FALSE(Child(ready, "NotReady")->activeSelf());
    EXPECT_TRUE(Child(ready, "Edit")->activeInHierarchy()) << "the pencil is there for the player's courses";
    EXPECT_FALSE(draft.IsRidable());
    EXPECT_FALSE(Child(draft, "Ride")->activeSelf());
    EXPECT_TRUE(Child(draft, "NotReady")->activeInHierarchy());
    EXPECT_EQ(Widgets::GetText(Child(draft, "NotReady/Label")), "Test ride first");
    EXPECT_EQ(Widgets::GetText(Child(draft, "Target")), "No target time");

    // The press goes straight to the entry, past the hidden ride button, so the entry itself has
    // to refuse the ride.
    draft.OnButton("launch");
    EXPECT_TRUE(CourseSaveData::SelectedCourseFilePath.empty()) << "no target time: nothing starts";

    CourseSelection::customMode = false;
    List().Fill();
    EXPECT_FALSE(card->activeSelf()) << "the packaged list has no new card";
}

TEST_F(UserCourseListTest, EditingAPlayedCourseAsksFirstAndOnYesClearsItsRecordTimes) {
    const std::string path = Write("pony", 30, 1);
    // A finished ride of 25 seconds with three stars and no faults. Without it the edit button
    // would not ask, as the last part of this test shows.
    CourseSaveData::SaveCourseUserStats(path, 25.0f, 3, 0, true);
    List().Fill();
    CourseSelectionEntry* entry = Named("pony");
    ASSERT_NE(entry, nullptr);

    entry->OnButton("edit");
    Answer("no");
    EXPECT_TRUE(CourseSaveData::SelectedCourseFilePath.empty()) << "no: the editor does not open";
    // Refusing must leave the statistics alone too, not just keep the editor shut.
    EXPECT_FLOAT_EQ(CourseSaveData::GetCourseUserStats(path, "").recordTime, 25.0f);

    entry->OnButton("edit");
    Answer("yes");
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath, path);
    // The save name is the bare file name, while the selection holds the full path.
    EXPECT_EQ(CourseSaveData::SavedUserFileName, "pony");
    const CourseUserStats reset = CourseSaveData::GetCourseUserStats(path, "");
    // A negative time means there is none, so both times are cleared and not set to zero, which no
    // later ride could beat.
    EXPECT_LT(reset.completionTime, 0.0f);
    EXPECT_LT(reset.recordTime, 0.0f);
    // A ride on the changed course sets a record again, even a slower one with faults.
    CourseSaveData::SaveCourseUserStats(path, 40.0f, 1, 4, true);
    EXPECT_FLOAT_EQ(CourseSaveData::GetCourseUserStats(path, "").recordTime, 40.0f);

    // A course never finished opens at once.
    CourseSaveData::ClearSelection();
    const std::string fresh = Write("fresh", 30, 2);
    List().Fill();
    // No answer is given and no frame runs before the check, so the choice is made within the
    // button press itself.
    Named("fresh")->OnButton("edit");
    EXPECT_EQ(CourseSaveData::SelectedCourseFilePath, fresh);
}

TEST_F(UserCourseListTest, DeletingAsksFirstAndOnYesRemovesTheFileItsStatisticsAndItsCard) {
    const std::string path = Write("pony", 30, 1);
    Write("other", 30, 2);
    CourseSaveData::SaveCourseUserStats(path, 25.0f, 3, 0, true);
    List().Fill();
    Named("pony")->OnButton("delete");
    Answer("no");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(Named("pony"), nullptr);

    // Looked up again at each step instead of keeping a pointer, since deleting removes the card.
    Named("pony")->OnButton("delete");
    Answer("yes");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Named("pony"), nullptr);
    EXPECT_NE(Named("other"), nullptr);
    // Statistics are kept by path, so leftovers would pass to a new course saved under the same
    // name.
    EXPECT_LT(CourseSaveData::GetCourseUserStats(path, "").recordTime, 0.0f) << "its statistics went with it";
}

} // namespace
