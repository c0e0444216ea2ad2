// What a child notices of the editor's tools: the red box of overlapping obstacles, the order line
// and numbers, the start point that stays, moving over the ground, turning, and a touch that is
// taken away mid-drag.
#include "EditorFixture.h"

#include <cmath>

namespace {

using namespace editortest;

float Yaw(SceneEditorObject* o) {
    return o->transform().eulerAngles().y;
}

class EditorTools : public EditorFixture {
protected:
    // A finger pressed on the object that circles it by `degrees` on the screen (clockwise positive).
    void Circle(SceneEditorObject* o, float degrees) {
        const engine::Vec3 c3 = engine::Camera::main()->WorldToScreenPoint(o->transform().position());
        const engine::Vec2 c(c3.x, c3.y);
        engine::Input& input = engine::Input::Of(world);
        input.QueueTouchDown(0, c);
        Frames(1);
        for (int i = 1; i <= 3; ++i) {
            input.QueueTouchMove(0, c + engine::Vec2(0, 30.0f * i));
            Frames(1);
        }
        const int steps = static_cast<int>(std::ceil(std::fabs(degrees) / 6.0f));
        engine::Vec2 p = c;
        for (int i = 1; i <= steps; ++i) {
            const float t = degrees * engine::kDeg2Rad * static_cast<float>(i) / static_cast<float>(steps);
            p = c + engine::Vec2(std::sin(t), std::cos(t)) * 90.0f;
            input.QueueTouchMove(0, p);
            Frames(1);
        }
        input.QueueTouchUp(0, p);
        Frames(2);
    }
};

TEST_F(EditorTools, AnObstacleDraggedOntoAnotherShowsBothRedBoxesUntilItMovesAwayOrIsDeleted) {
    OpenEditor();
    SceneEditorObject* a = Place("vertical", 0, 0);
    SceneEditorObject* b = Place("oxer", 15, 0);
    ASSERT_TRUE(a && b);
    Frames(3);
    EXPECT_EQ(Overlap(a), 0);
    EXPECT_FALSE(RedBox(a));

    ASSERT_EQ(tools().CurrentSelected(), b);
    Finger({{15, 0}, {1, 0}});
    Frames(3);
    EXPECT_EQ(Overlap(a), 1);
    EXPECT_EQ(Overlap(b), 1);
    EXPECT_TRUE(RedBox(a));
    EXPECT_TRUE(RedBox(b));

    Finger({{1, 0}, {12, 8}});
    Frames(3);
    EXPECT_EQ(Overlap(a), 0);
    EXPECT_FALSE(RedBox(a));
    EXPECT_FALSE(RedBox(b));

    // Back onto it, then delete the one that moved: the other's box goes within a physics step.
    Finger({{12, 8}, {0.5f, 0}});
    Frames(3);
    ASSERT_TRUE(RedBox(a));
    tools().DeleteCurrentSelected();
    Frames(2);
    EXPECT_EQ(Overlap(a), 0);
    EXPECT_FALSE(RedBox(a));
}

TEST_F(EditorTools, TheOrderLineFollowsTheJumpOrderAndDeletingAnOrderedObstacleRenumbersTheRest) {
    OpenEditor();
    SceneEditorObject* spawn = At(0);
    SceneEditorObject* a = Place("vertical", 0, 0);
    SceneEditorObject* b = Place("oxer", 10, 10);
    SceneEditorObject* c = Place("vertical", -10, 15);
    EditorSession::instance->SetObstacleOrderMode(true, false);
    Frames(80);
    Tap(-10, 15);
    Tap(0, 0);
    Tap(10, 10);
    ASSERT_EQ(tools().LastOrderedObstacle(), 3);
    EXPECT_EQ(placed(), (std::vector<SceneEditorObject*>{spawn, c, a, b}));
    auto& line =
        *ObstacleCourseManager::instance->GetObstacleOrderLine()->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line.positionCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(line.GetPosition(i), At(i)->transform().position()) << i;
        EXPECT_EQ(Badge(At(i)), std::to_string(i));
    }
    // The rings run along the line's gradient by distance: red at the start, blue at the end.
    Frames(30);
    EXPECT_NEAR(SceneObjectsTools::MarkerOf(*spawn)->ringColor().r, 1.0f, 1e-3f);
    EXPECT_NEAR(SceneObjectsTools::MarkerOf(*b)->ringColor().b, 1.0f, 1e-3f);

    // Tapping an ordered obstacle takes it out: it becomes the first unordered one.
    Tap(-10, 15);
    EXPECT_EQ(tools().LastOrderedObstacle(), 2);
    EXPECT_EQ(placed(), (std::vector<SceneEditorObject*>{spawn, a, b, c}));
    EXPECT_EQ(line.positionCount(), 3);
    // The start point cannot be taken out of the order.
    Tap(-10, -10);
    EXPECT_EQ(tools().LastOrderedObstacle(), 2);

    // Deleting the ordered A moves B up to number 1; deleting the unordered C changes no number.
    EditorSession::instance->SetObstacleOrderMode(false, false);
    Frames(80);
    Tap(0, 0);
    ASSERT_EQ(tools().CurrentSelected(), a);
    tools().DeleteCurrentSelected();
    EXPECT_EQ(tools().LastOrderedObstacle(), 1);
    EXPECT_EQ(Badge(b), "1");
    EXPECT_EQ(line.positionCount(), 2);
    Tap(-10, 15);
    tools().DeleteCurrentSelected();
    EXPECT_EQ(tools().LastOrderedObstacle(), 1);
    EXPECT_EQ(placed().size(), 2u);
}

TEST_F(EditorTools, TheStartPointStaysWhenItIsDeletedAloneOrWithEverythingElse) {
    OpenEditor();
    SceneEditorObject* spawn = At(0);
    ASSERT_TRUE(spawn && spawn->isPlayerSpawn());
    EXPECT_EQ(tools().CurrentSelected(), spawn) << "a new course selects its start point";
    tools().DeleteCurrentSelected();
    EXPECT_EQ(At(0), spawn);
    EXPECT_FALSE(EditorCommands::CanUndo());

    for (int i = 0; i < 5; ++i)
        Place(i % 2 ? "oxer" : "vertical", -20.0f + 10.0f * static_cast<float>(i), 10);
    EditorSession::instance->SetObstacleOrderMode(true, false);
    Frames(80);
    Tap(-20, 10);
    Tap(0, 10);
    ASSERT_EQ(tools().LastOrderedObstacle(), 2);
    EditorSession::instance->DeleteAllConfirmed();
    Frames(2);
    EXPECT_EQ(placed(), (std::vector<SceneEditorObject*>{spawn}));
    EXPECT_EQ(tools().LastOrderedObstacle(), 0);
}

TEST_F(EditorTools, MovingKeepsTheFingersOffsetFollowsTheGroundAndStopsAtItsEdge) {
    OpenEditor();
    SceneEditorObject* a = Place("vertical", 0, 0);
    Frames(2);
    ASSERT_EQ(tools().CurrentSelected(), a);
    const int before = EditorCommands::CommandCount();
    // Pressed off-centre: the same offset stays between finger and obstacle.
    Finger({{0.8f, 0.4f}, {10.8f, 5.4f}});
    EXPECT_NEAR(a->transform().position().x, 10.0f, 0.05f);
    EXPECT_NEAR(a->transform().position().z, 5.0f, 0.05f);
    EXPECT_NEAR(a->transform().position().y, 0.0f, 1e-3f);
    EXPECT_EQ(EditorCommands::CommandCount(), before + 1);

    // A drag that ends where it began records nothing.
    Finger({{10, 5}, {14, 5}, {10, 5}});
    EXPECT_EQ(EditorCommands::CommandCount(), before + 1);

    // Off the ground surfaces the obstacle stays at the last ground point.
    Finger({{10, 5}, {50, 5}, {70, 5}}, 10);
    EXPECT_LE(a->transform().position().x, 55.01f);
    EXPECT_GT(a->transform().position().x, 45.0f);
}

TEST_F(EditorTools, AFullCircleOfTheFingerTurnsOnceAroundAndRecordsNothingAQuarterRecordsATurn) {
    OpenEditor();
    SceneEditorObject* a = Place("vertical", 0, 0);
    Frames(2);
    tools().EnableRotationTool();
    const int before = EditorCommands::CommandCount();
    Circle(a, 90.0f);
    EXPECT_NEAR(Yaw(a), 90.0f, 0.5f) << "clockwise on the screen turns clockwise seen from above";
    EXPECT_EQ(EditorCommands::CommandCount(), before + 1);
    Circle(a, -360.0f);
    EXPECT_NEAR(Yaw(a), 90.0f, 0.5f);
    EXPECT_EQ(EditorCommands::CommandCount(), before + 1);
}

TEST_F(EditorTools, AnUndoInTheMiddleOfADragPutsTheObstacleBackWithoutRecording) {
    OpenEditor();
    SceneEditorObject* a = Place("vertical", 0, 0);
    Frames(2);
    const int before = EditorCommands::CommandCount();
    engine::Input& input = engine::Input::Of(world);
    input.QueueTouchDown(0, Screen(0, 0));
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        input.QueueTouchMove(0, Screen(2.0f * i, 0));
        Frames(1);
    }
    ASSERT_GT(a->transform().position().x, 5.0f);
    EditorCommands::Undo(); // undoes the placement: the drag is cancelled first
    EXPECT_EQ(placed().size(), 1u);
    input.QueueTouchUp(0, Screen(10, 0));
    Frames(2);
    EXPECT_EQ(EditorCommands::CommandCount(), before);
    EditorCommands::Redo();
    ASSERT_EQ(placed().size(), 2u);
    EXPECT_NEAR(At(1)->transform().position().x, 0.0f, 0.05f)
        << "placed where it was dropped, not where it was dragged";
}

TEST_F(EditorTools, AStoredOrderLongerThanTheCourseIsLimitedToThePlacedObjects) {
    SelectCourse({{"test_spawn", 0, -20, 0}, {"test_vertical", 0, 0, 0}, {"test_oxer", 0, 20, 0}}, 99);
    OpenEditor();
    EXPECT_EQ(tools().LastOrderedObstacle(), 2);
    EditorSession::instance->SetObstacleOrderMode(true, false);
    Frames(80);
    Tap(0, 20);
    EXPECT_EQ(tools().LastOrderedObstacle(), 1);
    EXPECT_EQ(ObstacleCourseManager::instance->GetObstacleOrderLine()
                  ->GetComponent<engine::LineRenderer>()
                  ->positionCount(),
              2);
}

TEST_F(EditorTools, ANegativeStoredOrderStartsWithTheStartPointAlone) {
    SelectCourse({{"test_vertical", 0, 0, 0}, {"test_spawn", 0, -20, 0}}, -7);
    OpenEditor();
    EXPECT_TRUE(At(0)->isPlayerSpawn()) << "the start point moves to the head of the course";
    EXPECT_EQ(tools().LastOrderedObstacle(), 0);
}

} // namespace
