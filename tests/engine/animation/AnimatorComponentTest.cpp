/*
 * Runs Animator and ClipPlayer inside a real World and checks what comes out: journal entries from
 * state behaviours, events on a listener component, curve values on the Neck child and a
 * registered component property. A one-time setup registers the test types and caches the
 * controller under "test/horse"; each test then gets its own world with a Horse and its Neck, and
 * its own journal, reached through g_journal. Time advances only through RunFrame, so the expected
 * numbers follow from adding up the frame lengths.
 */
#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimationEventListener.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/animation/AnimationTestUtil.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;
using animtest::Journal;

namespace {

// Idle loops; trigger "Jump" blends into a tagged jump with a foot event and a curve on the
// child "Neck"; the jump leaves for Idle at its end. "Fade" drives a registered property.
const char* kController = R"({
  "parameters": [
    {"name": "Jump", "type": "trigger"},
    {"name": "Never", "type": "trigger"},
    {"name": "Speed", "type": "float"},
    {"name": "mode", "type": "int"},
    {"name": "show", "type": "bool"}
  ],
  "clips": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Jump", "length": 1.0,
     "events": [{"time": 0.5, "function": "FootHit", "int": 3}],
     "curves": [{"path": "Neck", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
                {"path": "Neck", "property": "localEulerAngles.y", "keys": [[0, 90], [1, 90]]},
                {"path": "", "property": "Fader.alpha", "keys": [[0, 0], [1, 1]]}]}
  ],
  "layers": [{
    "name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle", "behaviours": ["TestJournal"],
       "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}], "duration": 0.25},
                       {"to": "Shown", "conditions": [{"parameter": "show", "mode": "if"}]}]},
      {"name": "Jump", "tag": "JumpState", "clip": "Jump", "behaviours": ["TestJournal"],
       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0}]},
      {"name": "Shown"}
    ]
  }]
})";

// The controller text names its behaviours by registered type, which leaves no place to pass a
// journal in. The fixture therefore points this at its own journal and clears it when the test
// ends.
Journal* g_journal = nullptr;

// Writes what it sees, and proves it can reach the animated object through the runtime.
class JournalBehaviour : public StateBehaviour {
public:
    void OnStateEnter(AnimatorRuntime& rt, const AnimatorStateInfo& s, int) override { Note(rt, "enter", s); }
    void OnStateExit(AnimatorRuntime& rt, const AnimatorStateInfo& s, int) override { Note(rt, "exit", s); }

private:
    static void Note(AnimatorRuntime& rt, const char* what, const AnimatorStateInfo& s) {
        Animator* a = Animator::Of(rt);
        if (g_journal)
            g_journal->push_back(std::string(what) + ":" + std::string(s.name) + "@" +
                                 (a ? a->gameObject().name() : "?"));
    }
};

struct Fader : Component {
    float alpha = -1.0f;
};

struct FootListener : Component, IAnimationEventListener {
    std::vector<std::pair<std::string, int>> events;
    float neckYAtEvent = -1.0f;
    void OnAnimationEvent(std::string_view name, int arg) override {
        events.emplace_back(std::string(name), arg);
    }
};

// Reads the pose in its after-frame hook: animation must already have run this frame.
struct PoseReader : Component {
    Transform* neck = nullptr;
    std::vector<float> seen;
    void OnAfterFrame() override { seen.push_back(neck->localPosition().y); }
};

struct OneTimeSetup {
    OneTimeSetup() {
        StateBehaviourRegistry::Register<JournalBehaviour>("TestJournal");
        AnimatedPropertyRegistry::Register<Fader>("Fader", "alpha", [](Fader& f, float v) { f.alpha = v; });
        RegisterEngineComponents();
        Animator::CacheController("test/horse", animtest::Load(kController));
    }
};

class AnimatorComponentTest : public ::testing::Test {
protected:
    AnimatorComponentTest() {
        // Built by the first test only: the registries and the controller cache are filled through
        // static calls and belong to no particular world. The controller is loaded last, once the
        // names it uses are registered.
        static OneTimeSetup setup;
        g_journal = &journal;
        InstallEngineStages(world);
        // Neck has to be a child of Horse, because the curves address it by the path "Neck" below
        // the animated object.
        neck.transform().SetParent(&horse.transform(), false);
    }
    ~AnimatorComponentTest() override { g_journal = nullptr; }

    Animator& AddAnimator() {
        auto& a = horse.AddComponent<Animator>();
        a.SetControllerPath("test/horse");
        return a;
    }

    Journal journal;
    // Members are initialised in declaration order, and horse and neck are created from world, so
    // it has to stay above them.
    World world;
    GameObject& horse = world.CreateObject("Horse");
    GameObject& neck = world.CreateObject("Neck");
};

} // namespace

TEST_F(AnimatorComponentTest, RunsBeforeAfterFrameHooksOnGameTimeAndDrivesTargets) {
    Animator& animator = AddAnimator();
    auto& fader = horse.AddComponent<Fader>();
    auto& feet = horse.AddComponent<FootListener>();
    auto& reader = horse.AddComponent<PoseReader>();
    reader.neck = &neck.transform();

    world.RunFrame(0.1f);
    EXPECT_EQ(journal, (Journal{"enter:Idle@Horse"}));
    ASSERT_TRUE(animator.SetTrigger(Animator::StringToHash("Jump")));
    world.RunFrame(0.25f); // the whole 0.25 s blend: Jump is current at its time 0.25
    // 0.25 + 0.2 puts Jump at 0.45, still short of the foot event at 0.5.
    world.RunFrame(0.2f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Jump"));
    EXPECT_TRUE(feet.events.empty());
    world.RunFrame(0.3f); // jump time crosses 0.5
    EXPECT_EQ(feet.events, (std::vector<std::pair<std::string, int>>{{"FootHit", 3}}));
    // Jump is now at 0.45 + 0.3 = 0.75: the Neck curve from 0 to 2 gives 1.5, and the alpha curve
    // from 0 to 1 gives 0.75.
    EXPECT_NEAR(neck.transform().localPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(neck.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(fader.alpha, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(reader.seen.back(), neck.transform().localPosition().y)
        << "after-frame hooks see this frame's pose";

    // Game time drives it: a paused game holds the pose; an unscaled animator keeps going.
    world.RunFrame(0.0f, 0.2f);
    EXPECT_NEAR(neck.transform().localPosition().y, 1.5f, 1e-4f);
    animator.SetUnscaledTime(true);
    // Game time is again zero and only the second argument, the unscaled time, moves. Jump goes
    // from 0.75 to 0.95, which gives 0.95 * 2 = 1.9 on the Neck curve and stays short of the exit
    // time of 1.0.
    world.RunFrame(0.0f, 0.2f);
    EXPECT_NEAR(neck.transform().localPosition().y, 1.9f, 1e-4f);
}

TEST_F(AnimatorComponentTest, ParametersTriggersTagsAndTransitionsThroughTheComponent) {
    Animator& animator = AddAnimator();
    world.RunFrame(0.1f);
    EXPECT_FALSE(animator.IsInStateWithTag("JumpState"));

    animator.SetTrigger("Jump");
    EXPECT_TRUE(animator.IsTriggerSet("Jump"));
    // Only 0.1 s of the 0.25 s blend has passed, so Idle is still current and Jump is next.
    world.RunFrame(0.1f);
    EXPECT_FALSE(animator.IsTriggerSet("Jump")) << "consumed by the transition";
    ASSERT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(animator.GetNextStateInfo().IsName("Jump"));
    EXPECT_EQ(animator.GetNextStateInfo().tag, "JumpState");
    EXPECT_TRUE(animator.IsInStateWithTag("JumpState")) << "the next state counts during the blend";

    // A trigger nothing uses stays pending until reset.
    animator.SetTrigger("Never");
    world.RunFrame(0.1f);
    EXPECT_TRUE(animator.IsTriggerSet("Never"));
    animator.ResetTrigger("Never");
    EXPECT_FALSE(animator.IsTriggerSet("Never"));

    animator.SetFloat("Speed", 2.5f);
    animator.SetInt(Animator::StringToHash("mode"), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat(Animator::StringToHash("Speed")), 2.5f);
    EXPECT_EQ(animator.GetInt("mode"), 3);

    // Unknown names and wrong types warn and change nothing.
    LogCapture log;
    EXPECT_FALSE(animator.SetFloat("Sped", 1.0f));
    EXPECT_FALSE(animator.SetBool("Speed", true));
    EXPECT_FALSE(animator.SetTrigger(Animator::StringToHash("Jmp")));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);

    // Rebind: parameters back to defaults, default state entered again with the next update.
    journal.clear();
    // Left set, this would send Idle on to Shown, so finding Idle without a transition after the
    // next frame also shows that Rebind cleared it in time.
    animator.SetBool("show", true);
    animator.Rebind();
    EXPECT_FALSE(animator.GetBool("show"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.0f);
    world.RunFrame(0.1f);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(journal, (Journal{"enter:Idle@Horse"}));
}

TEST_F(AnimatorComponentTest, BehavioursAndEventsStopWithTheObjectAndBadAssetsAreSurvived) {
    Animator& animator = AddAnimator();
    auto& feet = horse.AddComponent<FootListener>();
    world.RunFrame(0.1f);
    animator.SetTrigger("Jump");
    world.RunFrame(0.3f);
    world.RunFrame(0.1f); // jump time 0.4
    journal.clear();
    horse.SetActive(false);
    // Half a second would carry Jump from 0.4 to 0.9, past the foot event, so the empty lists show
    // that the animation stood still.
    world.RunFrame(0.5f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(feet.events.empty());
    horse.SetActive(true);
    world.RunFrame(0.2f); // crosses 0.5 now
    // Jump resumed at 0.4 and now stands at 0.6, so the event fires once. Had deactivation sent
    // the animator back to Idle, there would be none.
    EXPECT_EQ(feet.events.size(), 1u);

    // The capture starts before SetControllerPath because the load error is logged during that
    // call, not at the first frame.
    LogCapture log;
    GameObject& other = world.CreateObject("Other");
    auto& broken = other.AddComponent<Animator>();
    broken.SetControllerPath("test/missing");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test/missing"));
    EXPECT_FALSE(broken.hasController());
    // Without a controller, triggers are refused, and a frame passes without producing a valid
    // state.
    EXPECT_FALSE(broken.SetTrigger("Jump"));
    world.RunFrame(0.1f);
    EXPECT_FALSE(broken.GetCurrentStateInfo().valid());
}

TEST_F(AnimatorComponentTest, ClipPlayerPlaysNamedClipsOnceFromContent) {
    // Serves one scene from memory and returns nothing for other paths. The name "Badge" requested
    // below arrives here as "scenes/Badge".
    SceneManager scenes(world, [](std::string_view path) -> std::optional<std::string> {
        if (path != "scenes/Badge") return std::nullopt;
        return std::string(R"({"objects": [{"name": "Badge", "components": [
            {"type": "ClipPlayer", "source": "test/horse"},
            {"type": "Animator", "controller": "test/horse", "speed": 2.0}],
          "children": [{"name": "Neck"}]}]})");
    });
    ASSERT_TRUE(scenes.LoadSceneNow("Badge"));
    GameObject* badge = world.Find("Badge");
    ASSERT_NE(badge, nullptr);
    auto* player = badge->GetComponent<ClipPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(badge->GetComponent<Animator>()->speed(), 2.0f);
    EXPECT_TRUE(badge->GetComponent<Animator>()->hasController());
    // Both components draw on "test/horse" and would write to the same Neck; switching the
    // Animator off leaves ClipPlayer as the only source of the pose.
    badge->GetComponent<Animator>()->SetEnabled(false);

    EXPECT_FALSE(player->isPlaying());
    LogCapture log;
    EXPECT_FALSE(player->Play("Jmup"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Jmup"));
    ASSERT_TRUE(player->Play("Jump"));
    world.RunFrame(0.5f);
    EXPECT_TRUE(player->isPlaying());
    // At 0.5 s the curve from 0 to 2 gives 1.0, so the Animator's speed of 2.0 has no effect on
    // the player.
    EXPECT_NEAR(world.Find("Badge/Neck")->transform().localPosition().y, 1.0f, 1e-4f);
    // 0.5 + 0.6 = 1.1 runs past the clip's length of 1.0, so playback stops and Neck keeps the
    // curve's end value of 2.0.
    world.RunFrame(0.6f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(world.Find("Badge/Neck")->transform().localPosition().y, 2.0f, 1e-4f)
        << "ends on its last pose";
}
