// The editor screen's rules a child sees: the saved and timed lights through saves, undo and redo,
// and the time-limit screen's reading of the typed limit.
#include "game/editor/CourseEditor.h"
#include "EditorFixture.h"
#include "game/riding/run/CourseEndEditor.h"

#include <limits>

namespace editortest {
namespace {

class CourseEditorTest : public EditorFixture {
protected:
    // A course with a start point and the given target time, opened in the editor with its screen.
    void OpenWithScreen(int32_t targetTime) {
        std::vector<ObstacleData> data{{"test_spawn", {-10, 0, -10}, {0, 0, 0}}};
        const CourseFileWriteResult bytes = WriteCourseFile(targetTime, data, 0);
        const std::filesystem::path path = folder / "course";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.bytes.data()),
                   static_cast<std::streamsize>(bytes.bytes.size()));
        CourseSaveData::SelectedCourseFilePath = path.string();
        OpenEditor();
        screen = &world.CreateObject("EditorScreen").AddComponent<CourseEditor>();
        screen->Show(true, UISystem::UIStateID::courseEditor, UISystem::UIStateID::courseSelection, true, {});
        Frames(2);
    }
    void TearDown() override {
        CourseEditor::validSaveCommand = nullptr;
        EditorFixture::TearDown();
    }
    std::string Lights() {
        screen->UpdateStates();
        return std::string(screen->orderedLight() ? "O" : "-") + (screen->savedLight() ? "S" : "-") +
               (screen->timedLight() ? "T" : "-");
    }

    CourseEditor* screen = nullptr;
};

// The saved light is on exactly at the change the course was saved after: undo past it turns it
// off and redo back turns it on; a new change drops the mark, so undoing that change leaves the
// light off (the course on the device is not what the screen shows any more, until saved again).
TEST_F(CourseEditorTest, SavedLightFollowsTheHistoryAroundTheSave) {
    OpenWithScreen(-1);
    EXPECT_EQ(Lights(), "-S-"); // opened as stored: saved, not timed, nothing to order
    Place("vertical", 0, -20);
    EXPECT_EQ(Lights(), "---");
    screen->SetValidSaveCommand(); // what a successful save does
    EXPECT_EQ(Lights(), "-S-");
    EditorCommands::Undo();
    EXPECT_EQ(Lights(), "---") << "undone past the save";
    EditorCommands::Redo();
    EXPECT_EQ(Lights(), "-S-") << "redone to the save";
    Place("oxer", 0, 10);
    EXPECT_EQ(Lights(), "---");
    EditorCommands::Undo();
    EXPECT_EQ(Lights(), "---") << "the mark went when the change was added";
    screen->SetValidSaveCommand();
    EXPECT_EQ(Lights(), "-S-");
}

// A timed course stays timed until it changes; the order light needs every object in the order.
TEST_F(CourseEditorTest, TimedAndOrderedLights) {
    OpenWithScreen(40);
    EXPECT_EQ(Lights(), "-ST");
    SceneEditorObject* v = Place("vertical", 0, -20);
    ASSERT_TRUE(v);
    EXPECT_EQ(Lights(), "---");
    SceneObjectsTools::SetObstacleOrderingMode(true);
    SceneObjectsTools::SetOrdered(v, tools().LastOrderedObstacle() + 1, true);
    SceneObjectsTools::SetObstacleOrderingMode(false);
    EXPECT_EQ(Lights(), "O--");
    EditorCommands::Undo();
    EditorCommands::Undo();
    EXPECT_EQ(Lights(), "-ST") << "back where it was opened";
}

TEST(CourseEndEditorLimit, TypedSecondsAndTheRideTime) {
    const struct {
        const char* typed;
        int32_t seconds;
    } cases[] = {
        {"42", 42},        {" 42 ", 42},       {"0", 0},           {"", 0},     {"abc", 0},
        {"4 2", 0},        {"-5", 0},          {"+5", 0},          {"41.9", 0}, {"2147483647", 2147483647},
        {"2147483648", 0}, {"99999999999", 0}, {"\xef\xbc\x94", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CourseEndEditor::ParseSeconds(c.typed), c.seconds) << '"' << c.typed << '"';
    EXPECT_EQ(CourseEndEditor::RoundUpSeconds(41.2), 42);
    EXPECT_EQ(CourseEndEditor::RoundUpSeconds(42.0), 42);
    EXPECT_EQ(CourseEndEditor::RoundUpSeconds(0.01), 1);
    EXPECT_EQ(CourseEndEditor::RoundUpSeconds(-3.0), 0);
    EXPECT_EQ(CourseEndEditor::RoundUpSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(CourseEndEditor::RoundUpSeconds(1e12), std::numeric_limits<int32_t>::max());
}

} // namespace
} // namespace editortest
