// The riding screen's course-end sequence meets a horse that goes away (back pressed right
// after the last obstacle): it stops at its next step, saves nothing and asks for no result.
#include "RidingFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "game/courses/CourseSaveData.h"
#include "game/riding/run/RidingUI.h"
#include "game/riding/run/Stopwatch.h"
#include "game/session/scene/CourseSelectionFlags.h"

namespace {

class RidingUICourseEndTest : public ridingtest::RidingFixture {
protected:
    void SetUp() override {
        RidingFixture::SetUp();
        manager->playerController = horse;
        CourseSaveData::SetStore(&store);
        CourseSaveData::SelectedCourseFilePath = "Courses/Test/0_easy";
        CourseSelectionFlags::editorMode = false;
        screen = &world.CreateObject("RidingUI").AddComponent<RidingUI>();
        Stopwatch& watch = world.CreateObject("Stopwatch").AddComponent<Stopwatch>();
        screen->stopWatch = &watch;
        Frames(1);
        watch.StartTime(0.0f);
    }
    void TearDown() override {
        CourseSaveData::SetStore(nullptr);
        CourseSaveData::SelectedCourseFilePath.clear();
    }
    engine::MemoryKeyValueStore store;
    RidingUI* screen = nullptr;
};

TEST_F(RidingUICourseEndTest, BackDuringTheBrakingStopsTheSequence) {
    engine::LogCapture log;
    screen->StartCourseEndAnimation();
    Frames(10); // 0.2 s: the clock has stopped, the horse is not braking yet
    EXPECT_TRUE(Stopwatch::instance->IsStopped());
    screen->uiShow = true;
    EXPECT_TRUE(screen->OnBack());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "RidingUI.OnBack()"));
    Frames(300); // well past the braking, the stop and the course-end animation
    EXPECT_EQ(screen->lastStars(), -1);
    EXPECT_FALSE(store.HasKey("Courses/Test/0_easystarCount"));
}

TEST_F(RidingUICourseEndTest, AHorseGoneDuringTheStopEndsTheSequenceQuietly) {
    screen->StartCourseEndAnimation();
    Frames(50); // 1 s: braking
    EXPECT_TRUE(horse->overrideControl);
    ObstacleCourseManager::DeletePlayer();
    Frames(300);
    EXPECT_EQ(screen->lastStars(), -1);
    EXPECT_FALSE(store.HasKey("Courses/Test/0_easystarCount"));
}

TEST_F(RidingUICourseEndTest, WithTheHorseStayingTheRunIsScoredAndSaved) {
    screen->StartCourseEndAnimation();
    Frames(400);
    EXPECT_EQ(screen->lastStars(), 3);
    EXPECT_EQ(store.GetInt("Courses/Test/0_easystarCount", -1), 3);
}

} // namespace
