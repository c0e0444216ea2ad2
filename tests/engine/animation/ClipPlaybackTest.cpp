/*
 * Checks curve evaluation first, then the player that runs clips built from such curves. MakeClip
 * supplies a half-second clip with one curve and two events. The playback tests advance time by
 * hand through Update and read what arrived at a recording host: the latest value per binding and
 * a journal of fired events.
 */
#include "engine/animation/ClipPlayback.h"

#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

TEST(AnimationCurve, HermiteSegmentsStepsAndClampedEnds) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(5.0f), 4.0f);

    // Flat tangents: an ease in and out, symmetric about the middle.
    AnimationCurve ease({CurveKey{0, 0, 0, 0}, CurveKey{1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Flat tangents reduce the segment to 3t^2 - 2t^3; at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent holds the left key's value until the next key's time is reached.
    AnimationCurve step({CurveKey{0, 1, 0, inf}, CurveKey{1, 2, inf, 0}, CurveKey{2, 3}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.999f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 2.0f);
    EXPECT_TRUE(AnimationCurve().Evaluate(1.0f) == 0.0f);
}

std::shared_ptr<AnimationClip> MakeClip(const char* name, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 0.5f;
    clip->loop = loop;
    // The events sit on the two edges, time 0 and exactly the clip's length. The 7 shows up in the
    // journal as "Done:7", while a 0 is left off.
    clip->events = {{"Begin", 0, 0.0f, "", 0.0f}, {"Done", 7, 0.0f, "", 0.5f}};
    clip->curves.push_back({MakeBinding("Badge", "localScale.x"), AnimationCurve::Linear(0, 0, 0.5f, 1)});
    return clip;
}

TEST(ClipPlayback, OneShotPlaysToItsEndOnceAndStops) {
    ClipPlayback player({MakeClip("Pop", false)});
    animtest::RecordingHost host;
    player.SetHost(&host);
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(player.Play("Pop"));
    EXPECT_TRUE(player.isPlaying());
    player.Update(0.25f);
    EXPECT_FLOAT_EQ(host.values["Badge|localScale.x"], 0.5f);
    // Overshooting the end must still deliver the final value and fire "Done" once; the Update
    // after it adds nothing to the journal.
    player.Update(10.0f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FLOAT_EQ(host.values["Badge|localScale.x"], 1.0f) << "the last pose is delivered";
    player.Update(1.0f);
    EXPECT_EQ(host.journal(), (animtest::Journal{"event:Begin", "event:Done:7"}));

    LogCapture log;
    EXPECT_FALSE(player.Play("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip \"Nope\""));
}

TEST(ClipPlayback, LoopedClipKeepsPlayingAndFiresPerLoop) {
    ClipPlayback player;
    player.AddClip(MakeClip("Pulse", true));
    animtest::RecordingHost host;
    player.SetHost(&host);
    player.Play("Pulse");
    player.Update(1.2f); // 2.4 loops
    EXPECT_TRUE(player.isPlaying());
    // 1.2 s over 0.5 s is two full loops plus a third that has only passed its "Begin".
    EXPECT_EQ(host.journal(), (animtest::Journal{"event:Begin", "event:Done:7", "event:Begin", "event:Done:7",
                                                 "event:Begin"}));
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
