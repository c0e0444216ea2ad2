/*
 * Checks when coroutines hosted by a component run, wait and end as World steps its frames.
 * StartRoutine runs a routine up to its first wait, and RunFrame then resumes it when the wait is
 * over. The routines leave their progress in strings or flags owned by the test, which must
 * outlive them because they are held by reference.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {
struct Host : Component {};

Routine Steps(std::vector<std::string>& out) {
    out.push_back("begin");
    co_await NextFrame();
    out.push_back("frame");
    co_await EndOfFrame();
    out.push_back("end-of-frame");
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child");
    co_await NextFrame();
    out.push_back("child done");
}

Routine Parent(std::vector<std::string>& out) {
    // Awaiting the child starts it at once, and this routine goes on in the same frame in which
    // the child ends.
    co_await Child(out);
    out.push_back("parent resumed");
}

Routine Sleep(bool scaled, float seconds, bool& done) {
    if (scaled)
        co_await WaitSeconds(seconds);
    else
        co_await WaitRealSeconds(seconds);
    done = true;
}
} // namespace

TEST(Routine, RunsToFirstWaitThenFollowsTheFrame) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    std::vector<std::string> out;
    host.StartRoutine(Steps(out));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    // One frame passes both waits: NextFrame ends within it, and EndOfFrame ends later in that
    // same frame.
    world.RunFrame(0.02f);
    EXPECT_EQ(out, (std::vector<std::string>{"begin", "frame", "end-of-frame"}));
}

TEST(Routine, ChildRoutineRunsToCompletionFirst) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    std::vector<std::string> out;
    host.StartRoutine(Parent(out));
    EXPECT_EQ(out, (std::vector<std::string>{"child"}));
    world.RunFrame(0.02f);
    EXPECT_EQ(out, (std::vector<std::string>{"child", "child done", "parent resumed"}));
}

TEST(Routine, GameTimeWaitsStallAtTimeScaleZeroRealTimeOnesDoNot) {
    World world;
    auto& host = world.CreateObject("h").AddComponent<Host>();
    bool gameDone = false, realDone = false;
    host.StartRoutine(Sleep(true, 1.0f, gameDone));
    host.StartRoutine(Sleep(false, 1.0f, realDone));
    world.time().SetTimeScale(0.0f);
    // 60 frames of 0.02 make 1.2 real seconds, enough for the 1-second real wait, while game time
    // stands still.
    for (int i = 0; i < 60; ++i)
        world.RunFrame(0.02f);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    world.time().SetTimeScale(1.0f);
    for (int i = 0; i < 60; ++i)
        world.RunFrame(0.02f);
    EXPECT_TRUE(gameDone);
}

TEST(Routine, StopsWithDeactivationAndDestruction) {
    World world;
    GameObject& go = world.CreateObject("h");
    auto& host = go.AddComponent<Host>();
    bool done = false;
    host.StartRoutine(Sleep(true, 0.1f, done));
    // Deactivation ends the routine for good; activating again must not resume it. The 20 frames
    // cover 0.4 seconds, well past its 0.1-second wait.
    go.SetActive(false);
    go.SetActive(true);
    for (int i = 0; i < 20; ++i)
        world.RunFrame(0.02f);
    EXPECT_FALSE(done);
    // The routine is dropped from the world, not just left waiting.
    EXPECT_EQ(world.routines().count(), 0u);

    // The host is active again and takes new routines, so this one is stopped by the destruction
    // alone.
    host.StartRoutine(Sleep(true, 0.1f, done));
    world.Destroy(go);
    for (int i = 0; i < 20; ++i)
        world.RunFrame(0.02f);
    EXPECT_FALSE(done);
}

TEST(Routine, CannotStartOnInactiveHost) {
    World world;
    GameObject& go = world.CreateObject("h");
    auto& host = go.AddComponent<Host>();
    go.SetActive(false);
    bool done = false;
    // The refused start tests as false.
    EXPECT_FALSE(host.StartRoutine(Sleep(false, 0.0f, done)));
}
