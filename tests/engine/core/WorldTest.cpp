/*
 * Drives a World frame by frame and checks component life cycle, lookups, transforms, physics
 * steps and posted callbacks. Recorder components append each hook call to one shared list, and
 * the tests compare that list with the exact order expected. Adding, enabling or disabling acts at
 * once, while Destroy leaves the hooks and the removal to the end of a frame, so many tests run a
 * frame before they look.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders, so one list shows the order across components. It outlives the
// fixture's world, so a hook that runs while the world is torn down can still write to it.
std::vector<std::string> g_calls;

// Writes its tag and the hook's name on each call. The tag tells several recorders apart, and the
// order given at construction decides its place within each phase of a frame.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r", int order = 0) : m_tag(std::move(tag)), m_order(order) {}
    int ExecutionOrder() const override { return m_order; }
    int frames = 0;

protected:
    void OnCreated() override { g_calls.push_back(m_tag + ".created"); }
    void OnEnabled() override { g_calls.push_back(m_tag + ".enabled"); }
    void OnStarted() override { g_calls.push_back(m_tag + ".started"); }
    void OnPhysicsStep() override { g_calls.push_back(m_tag + ".physics"); }
    void OnFrame() override {
        ++frames;
        g_calls.push_back(m_tag + ".frame");
    }
    void OnAfterFrame() override { g_calls.push_back(m_tag + ".after"); }
    void OnDisabled() override { g_calls.push_back(m_tag + ".disabled"); }
    void OnDestroyed() override { g_calls.push_back(m_tag + ".destroyed"); }

private:
    std::string m_tag;
    int m_order;
};

class WorldTest : public ::testing::Test {
protected:
    // The list is global, so entries from an earlier test would otherwise show up in this one.
    void SetUp() override { g_calls.clear(); }
    World world;
};

} // namespace

TEST_F(WorldTest, HooksRunInFrameOrder) {
    GameObject& go = world.CreateObject("A");
    go.AddComponent<Recorder>("a");
    // AddComponent itself runs created and enabled; started waits for the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.created", "a.enabled"}));
    g_calls.clear();
    // 0.02 is exactly one physics step long, which is why the list holds one physics entry.
    world.RunFrame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.started", "a.physics", "a.frame", "a.after"}));
    g_calls.clear();
    world.Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destruction is deferred to the end of the frame";
    // The frame that carries out the destruction gives the component no more frame hooks, just
    // disabled and destroyed.
    world.RunFrame(0.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disabled", "a.destroyed"}));
}

TEST_F(WorldTest, InactiveObjectIsCreatedOnFirstActivation) {
    GameObject& parent = world.CreateObject("P");
    // The parent is switched off before the child exists. The child's own flag is never touched,
    // so its state comes from the parent alone.
    parent.SetActive(false);
    GameObject& child = world.CreateObject("C", &parent.transform());
    auto& rec = child.AddComponent<Recorder>("c");
    world.RunFrame(0.02f);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(rec.isCreated());
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.created", "c.enabled"}));
    // Switching off and on again enables a second time but must not create a second time.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.created"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.enabled"), 2);
}

TEST_F(WorldTest, ExecutionOrderThenCreationOrder) {
    // Created first but with the highest order, so it must come last. The two with -5 tie and keep
    // the order in which they were made.
    world.CreateObject("A").AddComponent<Recorder>("late", 10);
    world.CreateObject("B").AddComponent<Recorder>("first", -5);
    world.CreateObject("C").AddComponent<Recorder>("second", -5);
    // This frame gets the started hooks out of the way, so the list below holds frame hooks alone.
    world.RunFrame(0.0f);
    g_calls.clear();
    // A frame of length 0 makes no physics step. All frame hooks run before the first after hook,
    // so the list is grouped by phase and not by component.
    world.RunFrame(0.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.frame", "second.frame", "late.frame", "first.after",
                                                 "second.after", "late.after"}));
}

TEST_F(WorldTest, DisabledComponentGetsNoFrames) {
    auto& rec = world.CreateObject("A").AddComponent<Recorder>("a");
    // Disabled after creation and before any frame; the count stays 0 until it is enabled and one
    // more frame has run.
    rec.SetEnabled(false);
    world.RunFrame(0.02f);
    EXPECT_EQ(rec.frames, 0);
    rec.SetEnabled(true);
    world.RunFrame(0.02f);
    EXPECT_EQ(rec.frames, 1);
}

TEST_F(WorldTest, RefReadsNoneOnceTargetIsDestroyed) {
    GameObject& go = world.CreateObject("A");
    auto& rec = go.AddComponent<Recorder>();
    // Both references are taken while the targets live. Destroying the object must empty the one
    // to its component as well.
    Ref<GameObject> objRef(&go);
    Ref<Recorder> compRef(&rec);
    world.Destroy(go);
    EXPECT_EQ(world.Find("A"), nullptr) << "a destroyed object leaves lookups at once";
    world.RunFrame(0.0f);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    // A new object in the reused slot must not revive the old reference.
    world.CreateObject("B");
    EXPECT_EQ(objRef.get(), nullptr);
}

TEST_F(WorldTest, DestroyImmediateRunsHooksNow) {
    GameObject& parent = world.CreateObject("P");
    world.CreateObject("C", &parent.transform()).AddComponent<Recorder>("c");
    g_calls.clear();
    Ref<GameObject> ref(&parent);
    // Destroying the parent takes the child along, and its hooks have run by the time the call
    // returns.
    world.DestroyImmediate(parent);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.disabled", "c.destroyed"}));
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, LookupsFindBaseClassesInHierarchyOrder) {
    GameObject& root = world.CreateObject("root");
    GameObject& a = world.CreateObject("a", &root.transform());
    GameObject& b = world.CreateObject("b", &root.transform());
    // Added to b before a on purpose: the results must follow the order of the children, not the
    // order in which components were added.
    b.AddComponent<Recorder>("b");
    a.AddComponent<Recorder>("a");
    a.SetActive(false);
    // Without the flag inactive objects are passed over, so b is found although a is the earlier
    // child.
    Component* found = root.GetComponentInChildren<Component>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->gameObject(), &b);
    // With true the inactive a counts too and, as the earlier child, comes first.
    EXPECT_EQ(&root.GetComponentInChildren<Recorder>(true)->gameObject(), &a);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search starts at the object itself, so a finds its own recorder; the flag is needed
    // because a is inactive.
    EXPECT_EQ(a.GetComponentInParent<Recorder>(true), a.GetComponent<Recorder>());
    EXPECT_EQ(world.Find("root/b"), &b);
}

namespace {
// Not a Component, so a lookup by this type must find it through the real class of the object.
struct Tagged {
    virtual ~Tagged() = default;
};
class TaggedRecorder : public Recorder, public Tagged {};
} // namespace

// Lookups are remembered per object; every change to its component list must be seen at once.
TEST_F(WorldTest, LookupsFollowComponentsComingAndGoing) {
    GameObject& go = world.CreateObject("go");
    // These two lookups miss on purpose: a remembered miss must be forgotten once a matching
    // component is added.
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go.GetComponent<Tagged>(), nullptr);
    Recorder& first = go.AddComponent<Recorder>("first");
    auto& tagged = go.AddComponent<TaggedRecorder>();
    EXPECT_EQ(go.GetComponent<Recorder>(), &first);
    // The Tagged part has an address of its own inside the object, so the lookup must return the
    // converted pointer.
    EXPECT_EQ(go.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged)) << "an interface beside the base";
    EXPECT_EQ(go.GetComponents<Recorder>(), (std::vector<Recorder*>{&first, &tagged}));
    // This destroys one component and leaves its object alive. The component is hidden from
    // lookups at once but leaves the list at the end of the next frame.
    world.Destroy(first);
    EXPECT_EQ(go.GetComponent<Recorder>(), &tagged) << "a component being destroyed is skipped now";
    world.RunFrame(0.0f);
    EXPECT_EQ(go.GetComponents<Recorder>(), (std::vector<Recorder*>{&tagged}));
    // Takes the last component away without a frame in between, so the lookups right after it must
    // already come back empty.
    world.DestroyImmediate(tagged);
    EXPECT_EQ(go.GetComponent<Tagged>(), nullptr);
    EXPECT_TRUE(go.GetComponents<Component>().empty());
}

// The world matrix is kept between calls; a move of the object or of any parent shows at once.
TEST_F(WorldTest, WorldMatrixFollowsMovesAboveAndReparenting) {
    GameObject& p = world.CreateObject("p");
    GameObject& c = world.CreateObject("c", &p.transform());
    c.transform().SetLocalPosition({1, 0, 0});
    // Column 3 holds the translation. Reading it here fills the kept matrix, so the reads after
    // each move show whether it was renewed.
    EXPECT_NEAR(c.transform().localToWorldMatrix()[3].x, 1.0f, 1e-6f);
    p.transform().SetLocalPosition({10, 0, 0});
    EXPECT_NEAR(c.transform().localToWorldMatrix()[3].x, 11.0f, 1e-5f);
    // The parent's scale stretches the child's offset: 10 + 2 * 1 = 12.
    p.transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(c.transform().localToWorldMatrix()[3].x, 12.0f, 1e-5f);
    GameObject& q = world.CreateObject("q");
    q.transform().SetLocalPosition({0, 5, 0});
    // With false the local position (1, 0, 0) stays and the world position changes: under q at (0,
    // 5, 0) it becomes (1, 5, 0), and the scale of p no longer counts.
    c.transform().SetParent(&q.transform(), false);
    const Mat4 m = c.transform().localToWorldMatrix();
    EXPECT_NEAR(m[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(m[3].y, 5.0f, 1e-5f);
}

TEST_F(WorldTest, ReparentingKeepsWorldPoseAndRefusesCycles) {
    GameObject& p = world.CreateObject("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    GameObject& c = world.CreateObject("c");
    c.transform().SetPosition({10, 0, 5});
    c.transform().SetParent(&p.transform(), true);
    EXPECT_NEAR(c.transform().position().z, 5.0f, 1e-4f);
    // The child lies 5 along world z from p. A yaw of 90 turns p's right axis to -z, so that
    // offset reads as -5 on local x.
    EXPECT_NEAR(c.transform().localPosition().x, -5.0f, 1e-4f);
    // c is already below p, so this would close a loop; the call is refused and p stays a root.
    p.transform().SetParent(&c.transform());
    EXPECT_EQ(p.transform().parent(), nullptr);
}

TEST_F(WorldTest, SiblingIndexOrdersChildren) {
    GameObject& p = world.CreateObject("p");
    GameObject& a = world.CreateObject("a", &p.transform());
    GameObject& b = world.CreateObject("b", &p.transform());
    // Moving b to the front pushes a from index 0 to 1.
    b.transform().SetSiblingIndex(0);
    EXPECT_EQ(p.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAndDeltaReadsStepLength) {
    // Reads deltaTime inside the physics hook, where it must give the step length and not the
    // frame length, such as 0.05 for the first frame.
    struct StepProbe : Component {
        std::vector<float> deltas;
        void OnPhysicsStep() override { deltas.push_back(time().deltaTime()); }
    };
    auto& probe = world.CreateObject("p").AddComponent<StepProbe>();
    world.RunFrame(0.05f); // 2 steps, 0.01 carried over
    world.RunFrame(0.01f); // 1 more
    ASSERT_EQ(probe.deltas.size(), 3u);
    for (float d : probe.deltas)
        EXPECT_FLOAT_EQ(d, 0.02f);
    // At time scale 0 even a frame of one second adds no step, but real time still counts it: 0.05
    // + 0.01 + 1 = 1.06.
    world.time().SetTimeScale(0.0f);
    world.RunFrame(1.0f);
    EXPECT_EQ(probe.deltas.size(), 3u);
    EXPECT_NEAR(world.time().realtimeSinceStartup(), 1.06, 1e-6);
}

TEST_F(WorldTest, PostedCallbacksArriveOnALaterFrame) {
    int calls = 0;
    // Post never calls back at once, even without a delay; the callback waits for the next frame.
    world.Post([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    world.RunFrame(0.0f);
    EXPECT_EQ(calls, 1);
    // A delay of 3 means the third frame from here: two frames leave the count at 1 and the third
    // makes it 2.
    world.Post([&] { ++calls; }, 3);
    world.RunFrame(0.0f);
    world.RunFrame(0.0f);
    EXPECT_EQ(calls, 1);
    world.RunFrame(0.0f);
    EXPECT_EQ(calls, 2);
}

namespace {
// Hooks as classes come: one own hook, one inherited from a base, one with the component as a
// second base (its hooks sit behind an adjusted `this`), and one with none at all.
class FrameOnly : public Component {
protected:
    void OnFrame() override { g_calls.push_back("frameOnly.frame"); }
};
class InheritsFrame : public FrameOnly {
protected:
    void OnAfterFrame() override { g_calls.push_back("inherits.after"); }
};
struct Listener {
    virtual ~Listener() = default;
    virtual void Heard() {}
};
// Listener comes first, so the Component part does not start where the object starts.
class SecondBase : public Listener, public Component {
protected:
    void OnPhysicsStep() override { g_calls.push_back("secondBase.physics"); }
};
class Hookless : public Component {};
} // namespace

// The frame walks only components whose class has the hook, in the same order as before, and
// one that comes alive later joins the walk.
TEST_F(WorldTest, PerFrameHooksReachEveryClassThatHasThem) {
    world.CreateObject("A").AddComponent<Hookless>();
    world.CreateObject("B").AddComponent<InheritsFrame>();
    world.CreateObject("C").AddComponent<SecondBase>();
    auto& late = world.CreateObject("D").AddComponent<FrameOnly>();
    // Switched off before the first frame, so it has to join the walk later, when it is enabled.
    late.SetEnabled(false);
    world.RunFrame(0.02f);
    // The lone frameOnly.frame comes from B, which inherits that hook. C was created after B but
    // is listed first, because physics steps run before frame hooks.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"secondBase.physics", "frameOnly.frame", "inherits.after"}));
    g_calls.clear();
    late.SetEnabled(true);
    world.RunFrame(0.02f);
    // Two equal entries now: the first from B, the second from the newly enabled D, in creation
    // order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"secondBase.physics", "frameOnly.frame", "frameOnly.frame",
                                                 "inherits.after"}));
}
