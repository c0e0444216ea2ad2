/*
 * Builds small obstacle courses and checks which jumps count, when the course ends and what the
 * markers show. A ride is a list of piece names in placed order; once the scene is in the riding
 * state, the tests call TryJump themselves, so no horse has to move to advance the run. The
 * manager's next index is the shared state that the arrows, the goal marker and the jump indicator
 * follow. The final test leaves the course aside and builds the bars of one hand-made obstacle.
 */
#include "CourseFixture.h"

#include "engine/physics/Collider.h"
#include "game/riding/obstacles/ObstaclePiece.h"

using coursetest::CourseFixture;

class CourseRun : public CourseFixture {
protected:
    // The end counter is zeroed and subscribed only after the scene has switched to riding, so it
    // counts ends raised by the test's own jumps. The handler captures this, which is why the
    // subscription is held in a member of the same object.
    void Ride(const std::vector<std::string>& names) {
        SelectCourse(names);
        BasicSceneLogic::SetSceneState(SceneState::riding);
        ends = 0;
        endSubscription = ObstacleCourseManager::StartCourseEndAnimation.Subscribe([this] { ++ends; });
    }
    int ends = 0;
    engine::Subscription endSubscription;
};

TEST_F(CourseRun, BuildNumbersObstaclesInPlacedOrderAndMarksTheNextAndTheGoal) {
    Ride({"spawn", "vertical", "oxer", "water"});
    // Four names give three obstacles: the spawn is kept apart as playerSpawn and takes no jump
    // number.
    ASSERT_EQ(manager().obstacleCount(), 3);
    EXPECT_TRUE(manager().playerSpawn);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(obstacle(i).jumpOrder, i);
        EXPECT_EQ(obstacle(i).mode, EditorObjectAsset::Mode::playable);
        EXPECT_EQ(arrowOf(i).activeSelf(), i == 0) << i;
        ASSERT_NE(goalOf(i), nullptr);
        EXPECT_EQ(goalOf(i)->activeSelf(), i == 2) << i;
    }
    EXPECT_EQ(manager().NextObstacle(), &obstacle(0));
    EXPECT_TRUE(JumpIndicator::instance->gameObject().activeSelf());
    EXPECT_FALSE(manager().enabled());
    // The spawn's editor marker is hidden for the ride.
    EXPECT_FALSE(manager().playerSpawn->marker->activeSelf());
}

TEST_F(CourseRun, ObstaclesCountOnlyInOrderAndOnlyOnce) {
    Ride({"spawn", "vertical", "oxer", "water"});
    manager().TryJump(&obstacle(1)); // ahead of its turn
    EXPECT_EQ(manager().nextObstacleIndex, 0);
    manager().TryJump(&obstacle(0));
    EXPECT_EQ(manager().nextObstacleIndex, 1);
    EXPECT_FALSE(arrowOf(0).activeSelf());
    EXPECT_TRUE(arrowOf(1).activeSelf());
    // Neither a later obstacle nor one already passed moves the index; it stays at 1 until
    // obstacle 1 itself is jumped.
    manager().TryJump(&obstacle(2)); // the third while the second is next
    manager().TryJump(&obstacle(0)); // through the first again
    EXPECT_EQ(manager().nextObstacleIndex, 1);
    manager().TryJump(nullptr);
    EXPECT_EQ(manager().nextObstacleIndex, 1);
    manager().TryJump(&obstacle(1));
    EXPECT_EQ(ends, 0);
    manager().TryJump(&obstacle(2));
    EXPECT_EQ(ends, 1);
    // The index finishes one past the last obstacle, 3 in a course of three, and NextObstacle then
    // has nothing to return.
    EXPECT_EQ(manager().nextObstacleIndex, 3);
    EXPECT_EQ(manager().NextObstacle(), nullptr);
    EXPECT_FALSE(goalOf(2)->activeSelf());
    EXPECT_FALSE(JumpIndicator::instance->gameObject().activeSelf());
    manager().TryJump(&obstacle(2)); // nothing is next any more
    EXPECT_EQ(ends, 1);
}

TEST_F(CourseRun, OnlyObstacleEndsTheCourseInTheSameJump) {
    Ride({"spawn", "wall"});
    ASSERT_EQ(manager().obstacleCount(), 1);
    EXPECT_TRUE(goalOf(0)->activeSelf());
    // The one obstacle is both the next and the last, so a single jump has to advance the run,
    // raise the end and clear the markers.
    manager().TryJump(&obstacle(0));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(goalOf(0)->activeSelf());
    EXPECT_FALSE(arrowOf(0).activeSelf());
    EXPECT_FALSE(JumpIndicator::instance->gameObject().activeSelf());
}

TEST_F(CourseRun, CourseWithoutObstaclesShowsNoIndicatorAndNeverEnds) {
    Ride({"spawn"});
    EXPECT_EQ(manager().obstacleCount(), 0);
    EXPECT_EQ(manager().NextObstacle(), nullptr);
    EXPECT_FALSE(JumpIndicator::instance->gameObject().activeSelf());
    EXPECT_EQ(ends, 0);
}

TEST_F(CourseRun, RebuildingResetsTheRunAndSkipsDisabledObstacles) {
    Ride({"spawn", "vertical", "oxer"});
    manager().TryJump(&obstacle(0));
    obstacle(0).SetErrorState();
    // Kept by address because the numbering shifts: after the rebuild, obstacle(0) is the piece
    // that was obstacle(1).
    Obstacle* second = &obstacle(1);
    obstacle(0).SetEnabled(false);
    // The run stood at index 1 before this call. Rebuilding puts it back to 0 and leaves out the
    // disabled piece, so one of the two obstacles remains.
    ObstacleCourseManager::BuildCourse(true);
    ASSERT_EQ(manager().obstacleCount(), 1);
    EXPECT_EQ(&obstacle(0), second);
    EXPECT_EQ(obstacle(0).jumpOrder, 0);
    EXPECT_EQ(manager().nextObstacleIndex, 0);
    EXPECT_TRUE(manager().enabled());
}

TEST_F(CourseRun, MissingSpawnIsLoggedAndTheRunHasNoHorse) {
    // The capture has to exist before the ride, since the error is logged while the course is
    // being set up.
    engine::LogCapture log;
    Ride({"vertical", "oxer"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "spawn not found"));
    EXPECT_FALSE(manager().playerSpawn);
    EXPECT_FALSE(ObstacleCourseManager::SpawnPlayer(false));
    EXPECT_EQ(manager().obstacleCount(), 2);
    // Saving it is refused the same way.
    EXPECT_EQ(BasicSceneLogic::SaveCurrentCourse(), SaveResult::PLAYERSPAWNMISSING);
}

TEST_F(CourseRun, UnknownAndMissingTemplatesLeavePlaceholdersThatKeepTheOrder) {
    engine::LogCapture log;
    Ride({"spawn", "nothing", "vertical", "gone"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Asset 'nothing' not present in asset map"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2); // also the missing template file of "gone"
    // Failed names still take a child slot, giving spawn, nothing, vertical, gone. Only the
    // vertical counts as an obstacle, and it gets number 0.
    ASSERT_EQ(obstacleRoot().transform().childCount(), 4u);
    EXPECT_EQ(obstacleRoot().transform().GetChild(1)->gameObject().name(), "nothing");
    EXPECT_FALSE(
        obstacleRoot().transform().GetChild(1)->gameObject().GetComponent<SceneEditorObject>()->MyAsset);
    ASSERT_EQ(manager().obstacleCount(), 1);
    EXPECT_EQ(obstacle(0).gameObject().name(), "vertical");
}

TEST_F(CourseRun, CreateBarsReplacesPlaceholdersAndRestsEachBarOnTwoSupports) {
    files["templates/BarPrefabs/rail"] = R"({"name": "rail", "components": [
        {"type": "BoxCollider", "size": [0.1, 0.2, 2.8], "friction": 0.7}, {"type": "ObstaclePiece"}]})";
    engine::GameObject& root = world.CreateObject("Jump");
    auto& jump = root.AddComponent<Obstacle>();
    engine::GameObject& bars = world.CreateObject("Bars", &root.transform());
    bars.AddComponent<engine::BoxCollider>(); // an old collider goes
    engine::GameObject& rail = world.CreateObject("rail", &bars.transform());
    rail.transform().SetLocalPosition(engine::Vec3(0.3f, 1.0f, 0.0f));
    world.CreateObject("missing", &bars.transform());
    jump.barRoot = &bars;
    engine::LogCapture log;
    // A child whose name has a template is replaced by an instance at the same local position; one
    // without is dropped with a warning.
    jump.CreateBars();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "bar with name 'missing' not found"));
    ASSERT_EQ(bars.transform().childCount(), 1u);
    engine::GameObject& bar = bars.transform().GetChild(0)->gameObject();
    EXPECT_EQ(bar.name(), "rail");
    EXPECT_NE(bar.GetComponent<ObstaclePiece>(), nullptr);
    EXPECT_NEAR(glm::distance(bar.transform().localPosition(), engine::Vec3(0.3f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    const auto supports = bars.GetComponents<engine::BoxCollider>();
    ASSERT_EQ(supports.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(supports[i]->size(), Obstacle::supportSize);
        EXPECT_FLOAT_EQ(supports[i]->material().friction, 0.7f);
        EXPECT_NEAR(supports[i]->center().x, 0.3f, 1e-6f);
        // The bar's centre is at 1.0, its half height is 0.1 and the support's half height is
        // 0.025, so the support centre is at 0.875 and its top touches the bar. Along z the
        // supports sit at half the 2.8 length, 1.4 to either side.
        EXPECT_NEAR(supports[i]->center().y, 1.0f - 0.1f - 0.025f, 1e-6f);
        EXPECT_NEAR(supports[i]->center().z, i == 0 ? -1.4f : 1.4f, 1e-6f);
    }
}
