/*
 * Drives AnimatorRuntime with small JSON controllers and fixed time steps, then checks the states,
 * blends, parameters, callbacks and curve values that result. Setting a parameter only records it;
 * transitions are taken during Update, which can spend one time step across several states, while
 * Play switches state at once. RecordAllStates writes state callbacks to a Journal and
 * RecordingHost writes clip events, so a journal shared by both shows their order: within an
 * update, events follow the state callbacks. Several tests update once and clear the journal
 * first, to keep the entry into the default state out of the comparison.
 */
#include "engine/animation/AnimatorRuntime.h"

#include "engine/core/Log.h"
#include "tests/engine/animation/AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using animtest::Journal;
using animtest::Load;
using animtest::RecordingHost;

namespace {

// A horse-like controller: idle, a triggered jump with a blend, a landing that leaves by exit
// time, and an any-state "hide" that may not restart itself.
const char* kJumpController = R"({
  "parameters": [
    {"name": "Jump", "type": "trigger"},
    {"name": "Hide", "type": "trigger"},
    {"name": "Selected", "type": "bool"},
    {"name": "JumpAnimationSpeed", "type": "float", "default": 1.0}
  ],
  "clips": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Jump", "length": 1.0, "events": [{"time": 0.0, "function": "JumpStart"},
                                              {"time": 0.5, "function": "FootHit", "int": 2}]},
    {"name": "Land", "length": 0.5}
  ],
  "layers": [{
    "name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle",
       "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}], "duration": 0.2}]},
      {"name": "Jump", "tag": "JumpState", "clip": "Jump", "speedParameter": "JumpAnimationSpeed",
       "transitions": [{"to": "Land", "hasExitTime": true, "exitTime": 1.0, "duration": 0.0}]},
      {"name": "Land", "clip": "Land",
       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.1}]},
      {"name": "Hidden"}
    ],
    "anyState": [{"to": "Hidden", "conditions": [{"parameter": "Hide", "mode": "if"}]}]
  }]
})";

TEST(AnimatorRuntime, TriggerStartsBlendConsumesTriggerAndExposesNextState) {
    AnimatorRuntime rt(Load(kJumpController));
    rt.Update(0.1f);
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(rt.IsInTransition());
    EXPECT_FALSE(rt.GetNextStateInfo().valid());

    ASSERT_TRUE(rt.SetTrigger("Jump"));
    EXPECT_TRUE(rt.IsTriggerSet("Jump"));
    rt.Update(0.05f);
    EXPECT_FALSE(rt.IsTriggerSet("Jump")) << "the transition consumes its trigger";
    ASSERT_TRUE(rt.IsInTransition());
    // Until the blend is over the state being left is still the current one, and the destination
    // is visible only as the next state.
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Idle"));
    const AnimatorStateInfo next = rt.GetNextStateInfo();
    EXPECT_TRUE(next.IsName("Jump"));
    EXPECT_TRUE(next.IsTag("JumpState")) << "tag queries see the next state during the blend";
    EXPECT_NEAR(next.normalizedTime, 0.05f, 1e-5f);
    EXPECT_NEAR(rt.GetTransitionProgress(), 0.25f, 1e-5f);

    rt.Update(0.15f);
    EXPECT_FALSE(rt.IsInTransition());
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsTag("JumpState"));
    EXPECT_NEAR(rt.GetCurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
}

TEST(AnimatorRuntime, ExitTimeChainsStatesWithinOneLargeStep) {
    AnimatorRuntime rt(Load(kJumpController));
    rt.SetTrigger("Jump");
    // No update came before this one, so it both enters Idle and starts the blend. A step of
    // exactly the blend's length must count as finishing it.
    rt.Update(0.2f); // blend Idle -> Jump finishes exactly here
    ASSERT_TRUE(rt.GetCurrentStateInfo().IsName("Jump"));
    // 0.8 s finish Jump (exit time 1, instant) + 0.5 s of Land (exit time 1) + 0.05 s into the
    // 0.1 s blend back to Idle.
    rt.Update(1.35f);
    ASSERT_TRUE(rt.IsInTransition());
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Land"));
    EXPECT_TRUE(rt.GetNextStateInfo().IsName("Idle"));
    // Idle starts playing when its blend starts, so both values come from the same 0.05 s: 0.05 of
    // Idle's 1 s clip and 0.05 / 0.1 = 0.5 of the blend.
    EXPECT_NEAR(rt.GetNextStateInfo().normalizedTime, 0.05f, 1e-4f);
    EXPECT_NEAR(rt.GetTransitionProgress(), 0.5f, 1e-3f);
}

TEST(AnimatorRuntime, TriggerStaysPendingUntilATransitionUsesIt) {
    AnimatorRuntime rt(Load(kJumpController));
    rt.Play("Land");
    rt.SetTrigger("Jump"); // Land has no transition on Jump
    // 0.1 s is only 0.2 of Land's 0.5 s clip, short of its exit time, so nothing fires and nothing
    // uses up the trigger.
    rt.Update(0.1f);
    EXPECT_TRUE(rt.IsTriggerSet("Jump"));
    rt.ResetTrigger("Jump");
    EXPECT_FALSE(rt.IsTriggerSet("Jump"));
}

// A has two transitions on the same trigger and B has one more. The first in file order wins, and
// clearing the trigger as it is taken keeps the same update from going on to C.
TEST(AnimatorRuntime, OneTriggerIsConsumedByTheFirstMatchingTransitionOnly) {
    AnimatorRuntime rt(Load(R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "layers": [{"states": [
        {"name": "A", "transitions": [
          {"to": "B", "conditions": [{"parameter": "go", "mode": "if"}]},
          {"to": "C", "conditions": [{"parameter": "go", "mode": "if"}]}]},
        {"name": "B", "transitions": [{"to": "C", "conditions": [{"parameter": "go", "mode": "if"}]}]},
        {"name": "C"}]}]})"));
    rt.SetTrigger("go");
    rt.Update(0.1f);
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("B")) << "B's own trigger transition must not fire too";
    EXPECT_FALSE(rt.IsTriggerSet("go"));
}

// The destinations have no transitions of their own, so the state after one update tells which of
// Idle's transitions fired. With the defaults, mode 1 and Speed 0, none of them matches.
TEST(AnimatorRuntime, ConditionsOnBoolIntAndFloat) {
    const char* json = R"({
      "parameters": [{"name": "Selected", "type": "bool"}, {"name": "mode", "type": "int", "default": 1},
                     {"name": "Speed", "type": "float"}],
      "layers": [{"states": [
        {"name": "Idle", "transitions": [
          {"to": "Selected", "conditions": [{"parameter": "Selected", "mode": "if"}]},
          {"to": "Mode2", "conditions": [{"parameter": "mode", "mode": "equals", "threshold": 2}]},
          {"to": "ModeBig", "conditions": [{"parameter": "mode", "mode": "greater", "threshold": 5}]},
          {"to": "ModeNeg", "conditions": [{"parameter": "mode", "mode": "less", "threshold": 0}]},
          {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5},
                                       {"parameter": "Selected", "mode": "ifNot"}]},
          {"to": "Back", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": -0.5}]}]},
        {"name": "Selected"}, {"name": "Mode2"}, {"name": "ModeBig"}, {"name": "ModeNeg"},
        {"name": "Run"}, {"name": "Back"}]}]})";
    // One loaded controller serves all cases. Parameter values belong to the runtime, so a new
    // runtime per case starts from the defaults again.
    const auto controller = Load(json);
    struct Case {
        const char* what;
        std::function<void(AnimatorRuntime&)> set;
        const char* expected;
    };
    // Rows sit on and just past a limit: mode 5 stays in Idle and 6 leaves, Speed 0.5 stays and
    // 0.6 leaves.
    const Case cases[] = {
        {"defaults hold nothing", [](AnimatorRuntime&) {}, "Idle"},
        {"bool if", [](AnimatorRuntime& r) { r.SetBool("Selected", true); }, "Selected"},
        {"int equals", [](AnimatorRuntime& r) { r.SetInt("mode", 2); }, "Mode2"},
        {"int greater is strict", [](AnimatorRuntime& r) { r.SetInt("mode", 5); }, "Idle"},
        {"int greater", [](AnimatorRuntime& r) { r.SetInt("mode", 6); }, "ModeBig"},
        {"int less", [](AnimatorRuntime& r) { r.SetInt("mode", -1); }, "ModeNeg"},
        {"float greater with bool ifNot", [](AnimatorRuntime& r) { r.SetFloat("Speed", 0.6f); }, "Run"},
        {"all conditions must hold",
         [](AnimatorRuntime& r) {
             // Speed passes its half of the Run transition but Selected blocks the other half,
             // which leaves Idle to Selected as the only match.
             r.SetFloat("Speed", 0.6f);
             r.SetBool("Selected", true);
         },
         "Selected"},
        {"float at threshold is not greater", [](AnimatorRuntime& r) { r.SetFloat("Speed", 0.5f); }, "Idle"},
        {"float less", [](AnimatorRuntime& r) { r.SetFloat("Speed", -0.7f); }, "Back"},
    };
    for (const Case& c : cases) {
        AnimatorRuntime rt(controller);
        c.set(rt);
        rt.Update(0.01f);
        EXPECT_TRUE(rt.GetCurrentStateInfo().IsName(c.expected))
            << c.what << ": in " << rt.GetCurrentStateInfo().name;
    }
}

TEST(AnimatorRuntime, LoopedExitTimeBelowOneWaitsForTheNextCrossing) {
    AnimatorRuntime rt(Load(R"({
      "parameters": [{"name": "stop", "type": "bool"}],
      "clips": [{"name": "Loop", "length": 1.0, "loop": true}],
      "layers": [{"states": [
        {"name": "Loop", "clip": "Loop", "transitions": [
          {"to": "Done", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "stop", "mode": "if"}]}]},
        {"name": "Done"}]}]})"));
    rt.Update(0.7f);
    rt.SetBool("stop", true);
    rt.Update(0.7f); // normalised 1.4: this loop's 0.5 has passed
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Loop"));
    rt.Update(0.11f); // crosses 1.5
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Done"));
    // Done has no clip; its normalised time advances by 1 per second, so 0.01 s reads as 0.01.
    EXPECT_NEAR(rt.GetCurrentStateInfo().normalizedTime, 0.01f, 1e-4f) << "the rest of dt plays on";
}

TEST(AnimatorRuntime, AnyStateTransitionAndSelfRestartRule) {
    for (bool canSelf : {false, true}) {
        std::string json = R"({
          "parameters": [{"name": "hide", "type": "trigger"}],
          "layers": [{"states": [{"name": "Visible"}, {"name": "Hidden"}],
            "anyState": [{"to": "Hidden", "canTransitionToSelf": SELF,
                          "conditions": [{"parameter": "hide", "mode": "if"}]}]}]})";
        // SELF is a bare word that must become true or false before loading, since the text is not
        // valid JSON until then.
        json.replace(json.find("SELF"), 4, canSelf ? "true" : "false");
        AnimatorRuntime rt(Load(json));
        Journal journal;
        animtest::RecordAllStates(rt, journal);
        rt.SetTrigger("hide");
        rt.Update(0.5f);
        EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Hidden"));
        EXPECT_NEAR(rt.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
        journal.clear();

        rt.SetTrigger("hide");
        rt.Update(0.25f);
        EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Hidden"));
        if (canSelf) {
            // A restart is a full exit and entry, and time begins again: 0.25, not 0.5 + 0.25.
            EXPECT_EQ(journal, (Journal{"exit:Hidden", "enter:Hidden"}));
            EXPECT_NEAR(rt.GetCurrentStateInfo().normalizedTime, 0.25f, 1e-5f);
            EXPECT_FALSE(rt.IsTriggerSet("hide"));
        } else {
            // Without a restart no callback is made and time runs on: 0.5 + 0.25 = 0.75.
            EXPECT_TRUE(journal.empty());
            EXPECT_NEAR(rt.GetCurrentStateInfo().normalizedTime, 0.75f, 1e-5f);
            EXPECT_TRUE(rt.IsTriggerSet("hide"))
                << "an any-state transition that cannot apply keeps the trigger";
        }
    }
}

// A looped clip with events at its start, inside and at its very end: any way of slicing the
// same 3.1 s must deliver the same events, once per crossing.
TEST(AnimatorRuntime, LoopedClipEventsFireOncePerCrossingWhateverTheStep) {
    // End at 1.0 falls on the same moment as Start of the next loop, and End must come first. The
    // expected journal is three full loops of three events, then the Start at 3.0.
    const auto controller = Load(R"({
      "clips": [{"name": "Trot", "length": 1.0, "loop": true, "events": [
        {"time": 1.0, "function": "End"}, {"time": 0.0, "function": "Start"},
        {"time": 0.25, "function": "FootHit", "int": 1}]}],
      "layers": [{"states": [{"name": "Trot", "clip": "Trot"}]}]})");
    const Journal expected = {"event:Start",     "event:FootHit:1", "event:End",   "event:Start",
                              "event:FootHit:1", "event:End",       "event:Start", "event:FootHit:1",
                              "event:End",       "event:Start"};
    for (float dt : {1.0f / 60.0f, 0.1f, 0.25f, 0.31f, 3.1f}) {
        AnimatorRuntime rt(controller);
        RecordingHost host;
        rt.SetHost(&host);
        // Rounding gives 186, 31, 12, 10 and 1 steps; cutting off the fraction could lose a step
        // when the quotient lands just below a whole number. With dt 0.25 the 12 steps end at
        // exactly 3.0 s, so the Start due at that moment must fire in the last step.
        const int steps = static_cast<int>(std::lround(3.1f / dt));
        for (int i = 0; i < steps; ++i)
            rt.Update(dt);
        EXPECT_EQ(host.journal(), expected) << "dt " << dt;
    }
}

TEST(AnimatorRuntime, BigStepDeliversEveryEventOfEveryStateCrossedInOrder) {
    AnimatorRuntime rt(Load(kJumpController));
    Journal journal;
    RecordingHost host(&journal);
    rt.SetHost(&host);
    animtest::RecordAllStates(rt, journal);
    // A step of zero already enters Idle, so that entry can be cleared before the big step.
    rt.Update(0.0f);
    journal.clear();
    rt.SetTrigger("Jump");
    rt.Update(5.0f); // Idle -> Jump -> Land -> Idle, all inside one frame
    // A blend enters the new state when it starts and leaves the old one when it ends, so
    // enter:Jump precedes exit:Idle, while the instant switch from Jump to Land exits first. Jump
    // ends at 1.0 s, Land at 1.5 s and the last blend at 1.6 s; Idle plays the rest. The events
    // come last although they fell due during Jump.
    EXPECT_EQ(journal, (Journal{"enter:Jump", "exit:Idle", "exit:Jump", "enter:Land", "enter:Idle",
                                "exit:Land", "event:JumpStart", "event:FootHit:2"}));
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Idle"));
}

TEST(AnimatorRuntime, BehavioursEnterUpdateExitThenEventsInFrameOrder) {
    AnimatorRuntime rt(Load(kJumpController));
    Journal journal;
    RecordingHost host(&journal);
    rt.SetHost(&host);
    animtest::RecordAllStates(rt, journal, /*updates=*/true);

    rt.Update(0.1f);
    EXPECT_EQ(journal, (Journal{"enter:Idle", "update:Idle"}))
        << "the default state is entered on the first update";
    journal.clear();

    rt.SetTrigger("Jump");
    rt.Update(0.1f);
    // Halfway through the 0.2 s blend both states are live, so both get an update, the one being
    // left first.
    EXPECT_EQ(journal, (Journal{"enter:Jump", "update:Idle", "update:Jump", "event:JumpStart"}));
    journal.clear();

    rt.Update(0.5f); // blend ends at 0.2; FootHit at Jump's 0.5 is crossed at 0.6
    EXPECT_EQ(journal, (Journal{"exit:Idle", "update:Jump", "event:FootHit:2"}));
    journal.clear();

    // An instant switch leaves the old state before entering the new one.
    rt.Update(0.45f);
    // Jump goes from 0.6 past its exit time of 1.0, and the remaining 0.05 s plays in Land. Only
    // the state that is current at the end gets an update call.
    EXPECT_EQ(journal, (Journal{"exit:Jump", "enter:Land", "update:Land"}));
}

// Changes a parameter from inside a callback, so the test can tell a change that waits for the
// next update from one applied in the middle of the current one.
class CountingBehaviour : public StateBehaviour {
public:
    void OnStateEnter(AnimatorRuntime& a, const AnimatorStateInfo&, int) override {
        ++enters;
        a.SetTrigger("Hide"); // takes effect on the next update, never re-entrantly
    }
    int enters = 0;
};

TEST(AnimatorRuntime, BehaviourChangesWaitForTheNextUpdate) {
    // Behaviours are created from their registered names when the runtime is built, so
    // registration has to come before rt.
    StateBehaviourRegistry::Register<CountingBehaviour>("TestCountingBehaviour");
    auto result = AnimatorControllerLoader::LoadFromString(R"({
      "parameters": [{"name": "Hide", "type": "trigger"}],
      "layers": [{"states": [{"name": "Shown", "behaviours": ["TestCountingBehaviour"]}, {"name": "Gone"}],
        "anyState": [{"to": "Gone", "conditions": [{"parameter": "Hide", "mode": "if"}]}]}]})",
                                                           "b.json");
    AnimatorRuntime rt(result.controller);
    auto* b = rt.GetBehaviour<CountingBehaviour>();
    ASSERT_NE(b, nullptr);
    rt.Update(0.1f);
    // Hide was set while this update was entering Shown, so the any-state transition must not fire
    // until the next one.
    EXPECT_EQ(b->enters, 1);
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Shown"));
    rt.Update(0.1f);
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Gone"));
    // The registry is static, so the name would otherwise stay registered for tests that run later
    // in the same process.
    StateBehaviourRegistry::Unregister("TestCountingBehaviour");
}

TEST(AnimatorRuntime, UnknownBehaviourNameWarnsAndIsSkipped) {
    // The capture has to exist first, because the warning is given while rt is being built.
    LogCapture log;
    AnimatorRuntime rt(
        Load(R"({"layers": [{"states": [{"name": "S", "behaviours": ["NoSuchBehaviour"]}]}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown state behaviour \"NoSuchBehaviour\""));
    EXPECT_TRUE(rt.GetBehaviours("S").empty());
    rt.Update(0.1f);
}

// Two states drive the same channel; halfway through a 1 s blend the value is halfway.
TEST(AnimatorRuntime, BlendsCurveSamplesDuringATransition) {
    AnimatorRuntime rt(Load(R"({
      "parameters": [{"name": "go", "type": "trigger"}],
      "clips": [
        {"name": "Left", "length": 1, "loop": true,
         "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0]]}]},
        {"name": "Right", "length": 1, "loop": true,
         "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 10]]},
                    {"property": "CanvasGroup.alpha", "keys": [[0, 0], [1, 1]]}]}],
      "layers": [{"states": [
        {"name": "Left", "clip": "Left",
         "transitions": [{"to": "Right", "duration": 1.0, "conditions": [{"parameter": "go", "mode": "if"}]}]},
        {"name": "Right", "clip": "Right"}]}]})"));
    RecordingHost host;
    rt.SetHost(&host);
    rt.Update(0.1f);
    // Values are filed under the path, a bar and the property; an empty path, as for alpha, leaves
    // the bar in front.
    EXPECT_FLOAT_EQ(host.values["Body|localPosition.x"], 0.0f);
    EXPECT_EQ(host.values.count("|CanvasGroup.alpha"), 0u) << "nothing drives alpha yet";

    rt.SetTrigger("go");
    // Right is now at 0.25 of its clip, where its alpha curve gives 0.25; mixing that with 0 at
    // the same weight would give 0.0625.
    rt.Update(0.25f);
    // Each position curve has a single key and so is constant, at 0 and at 10. A quarter of the
    // blend gives 2.5, and three quarters give 7.5 below.
    EXPECT_NEAR(host.values["Body|localPosition.x"], 2.5f, 1e-4f);
    // Alpha was never written before: the destination's own value is used, not a blend from 0.
    EXPECT_NEAR(host.values["|CanvasGroup.alpha"], 0.25f, 1e-4f);
    rt.Update(0.5f);
    EXPECT_NEAR(host.values["Body|localPosition.x"], 7.5f, 1e-4f);
    // This step takes the blend to 1.25 s, past its 1 s length, so only Right's value remains.
    rt.Update(0.5f);
    EXPECT_FALSE(rt.IsInTransition());
    EXPECT_FLOAT_EQ(host.values["Body|localPosition.x"], 10.0f);
}

TEST(AnimatorRuntime, PlayJumpsToAStateAtATimeAndFiresOnlyLaterEvents) {
    AnimatorRuntime rt(Load(kJumpController));
    Journal journal;
    RecordingHost host(&journal);
    rt.SetHost(&host);
    animtest::RecordAllStates(rt, journal);
    rt.Update(0.1f);
    journal.clear();

    // The second argument is a normalised time, here half of Jump's clip. Play does not blend, so
    // Idle is left before Jump is entered.
    EXPECT_TRUE(rt.Play("Jump", 0.5f));
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Jump")) << "Play shows at once";
    rt.Update(0.1f);
    EXPECT_EQ(journal, (Journal{"exit:Idle", "enter:Jump", "event:FootHit:2"}))
        << "an event exactly at the start time fires; JumpStart before it does not";

    LogCapture log;
    EXPECT_FALSE(rt.Play("Nowhere"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "state \"Nowhere\" does not exist"));
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Jump"));
}

TEST(AnimatorRuntime, FastForwardHelpersReachStatesAndClipEnds) {
    AnimatorRuntime rt(Load(kJumpController));
    rt.SetTrigger("Jump");
    // Returns with Jump current and the blend over, not at the moment the blend begins.
    ASSERT_TRUE(rt.FastForwardToState("Jump"));
    EXPECT_FALSE(rt.IsInTransition());

    Journal journal;
    RecordingHost host(&journal);
    // The host is attached after JumpStart has gone by, so only FootHit at 0.5 is left to record.
    rt.SetHost(&host);
    rt.SetFloat("JumpAnimationSpeed", 0.5f);
    ASSERT_TRUE(rt.FastForwardToEnd());
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Land")) << "reaching the end takes the exit-time transition";
    EXPECT_EQ(journal, (Journal{"event:FootHit:2"}));

    LogCapture log;
    // Hidden is entered only on the Hide trigger, which is not set here, so the search has to give
    // up and return false.
    EXPECT_FALSE(rt.FastForwardToState("Hidden", 2.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "did not reach state \"Hidden\""));
}

TEST(AnimatorRuntime, SpeedZeroHoldsTimeAndExitTimes) {
    AnimatorRuntime rt(Load(kJumpController));
    rt.SetFloat("JumpAnimationSpeed", 0.0f);
    rt.Play("Jump", 0.3f);
    // At speed 0 even 10 s add nothing: time stays at 0.3, the exit time is not reached, and
    // FastForwardToEnd fails because the end cannot come. At speed 2, 0.1 s adds 0.2 and gives
    // 0.5.
    rt.Update(10.0f);
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Jump"));
    EXPECT_FLOAT_EQ(rt.GetCurrentStateInfo().normalizedTime, 0.3f);
    EXPECT_FALSE(rt.FastForwardToEnd());
    rt.SetFloat("JumpAnimationSpeed", 2.0f);
    rt.Update(0.1f);
    EXPECT_NEAR(rt.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
    // The reported speed includes the parameter: the state sets no speed of its own, and 2.0 comes
    // from JumpAnimationSpeed.
    EXPECT_FLOAT_EQ(rt.GetCurrentStateInfo().speed, 2.0f);
}

TEST(AnimatorRuntime, RebindRestoresDefaultsAndReentersTheDefaultState) {
    AnimatorRuntime rt(Load(kJumpController));
    Journal journal;
    animtest::RecordAllStates(rt, journal);
    rt.SetBool("Selected", true);
    rt.SetFloat("JumpAnimationSpeed", 3.0f);
    rt.SetTrigger("Hide");
    rt.Update(0.1f);
    ASSERT_TRUE(rt.GetCurrentStateInfo().IsName("Hidden"));
    journal.clear();

    // State and parameters are back at once, but the enter call for Idle waits for the next
    // update. Hidden gets no exit call, since the journal, cleared just before, ends up with
    // enter:Idle alone.
    rt.Rebind();
    EXPECT_TRUE(rt.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(rt.GetBool("Selected"));
    EXPECT_FLOAT_EQ(rt.GetFloat("JumpAnimationSpeed"), 1.0f);
    rt.Update(0.1f);
    EXPECT_EQ(journal, (Journal{"enter:Idle"}));
}

TEST(AnimatorRuntime, UnknownOrMistypedParametersWarnAndChangeNothing) {
    AnimatorRuntime rt(Load(kJumpController));
    LogCapture log;
    EXPECT_FALSE(rt.SetFloat("Sped", 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter \"Sped\" does not exist"));
    EXPECT_FALSE(rt.SetFloat("Selected", 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter \"Selected\" is a bool, not a float"));
    EXPECT_FALSE(rt.GetBool("Selected"));
    EXPECT_FALSE(rt.SetTrigger("Selected"));
    EXPECT_EQ(rt.GetInt("nothing"), 0);
    EXPECT_FALSE(rt.SetBool(AnimatorController::NameToId("nothing"), true));

    // Ids computed once work like names.
    const int selected = AnimatorController::NameToId("Selected");
    EXPECT_TRUE(rt.SetBool(selected, true));
    EXPECT_TRUE(rt.GetBool("Selected"));
    // The five are SetFloat on Sped and on Selected, SetTrigger on Selected, and GetInt and
    // SetBool on nothing. The valid calls must not add to them.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
}

// A bool is not used up by a transition as a trigger is, so A and B would hand over to each other
// without end inside one update. Update has to break the chain, warn and return.
TEST(AnimatorRuntime, TransitionLoopIsCutWithAWarning) {
    AnimatorRuntime rt(Load(R"({
      "parameters": [{"name": "on", "type": "bool", "default": true}],
      "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "on", "mode": "if"}]}]},
        {"name": "B", "transitions": [{"to": "A", "conditions": [{"parameter": "on", "mode": "if"}]}]}]}]})"));
    LogCapture log;
    rt.Update(0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "transition loop"));
}

// Without a controller Update does nothing, the state info is not valid, and SetTrigger and Play
// return false.
TEST(AnimatorRuntime, NullControllerIsInert) {
    AnimatorRuntime rt(nullptr);
    LogCapture log;
    rt.Update(1.0f);
    EXPECT_FALSE(rt.GetCurrentStateInfo().valid());
    EXPECT_FALSE(rt.IsInTransition());
    EXPECT_FALSE(rt.SetTrigger("x"));
    EXPECT_FALSE(rt.Play("x"));
}

} // namespace
