/*
 * Covers the two ways objects come into a world from existing data: Instantiate copying a live
 * tree, and SceneManager building scenes and templates from JSON. Both go through a component's
 * VisitFields, so the two small components here serve as test subjects for references and for
 * plain values. JSON is served from an in-memory map in place of files, and errors are checked
 * through the captured log. The tests also pin down the order of loading: fields and references
 * are set before OnCreated runs.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {

// Holds one reference to an object and one to a component, to show how both are linked. In content
// either can be given the id of an object; for buddy this finds the Follower on that object.
struct Follower : Component {
    float speed = 1.0f;
    Ref<GameObject> target;
    Ref<Follower> buddy;
    std::vector<Vec3> points;
    // Stays -1 until OnCreated runs, then records whether buddy was already linked (1) or not (0),
    // so a test can tell a missing hook from one that ran too early.
    int createdSeenBuddy = -1;
    // The same visit serves reading and writing. The names are the keys used in content, and a key
    // that no visit asks for is reported as an unknown field.
    void VisitFields(FieldArchive& a) override {
        a("speed", speed);
        a("target", target);
        a("buddy", buddy);
        a("points", points);
    }
    void OnCreated() override { createdSeenBuddy = buddy ? 1 : 0; }
};

enum class Gait { walk, trot, gallop };
// Must agree with EnumToName on each name, so that a name made there gives the same value here. An
// unknown name returns false and leaves g as it was.
bool ParseEnumName(std::string_view s, Gait& g) {
    if (s == "walk")
        g = Gait::walk;
    else if (s == "trot")
        g = Gait::trot;
    else if (s == "gallop")
        g = Gait::gallop;
    else
        return false;
    return true;
}
std::string_view EnumToName(Gait g) {
    return g == Gait::walk ? "walk" : g == Gait::trot ? "trot" : g == Gait::gallop ? "gallop" : "";
}

// One field of every plain kind, plus a visit whose order depends on the direction (as a field
// kept in another form on disk might): a copy must come out the same either way.
struct Plain : Component {
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    uint32_t mask = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string label;
    Vec2 size{0.0f};
    Vec4 box{0.0f};
    Quat turn = QuatIdentity();
    Color tint;
    Gait gait = Gait::walk;
    bool swapOrderWhenReading = false;
    void VisitFields(FieldArchive& a) override {
        // Has to be visited first: when reading, the two checks on label below need its value
        // already in place.
        a("swap", swapOrderWhenReading);
        // With the swap on, writing visits label after precise, while reading visits it here,
        // before flag. The condition further down is the exact opposite of this one, so label is
        // visited once in either direction.
        if (swapOrderWhenReading && a.reading()) a("label", label);
        a("flag", flag);
        a("count", count);
        a("big", big);
        a("mask", mask);
        a("ratio", ratio);
        a("precise", precise);
        if (!(swapOrderWhenReading && a.reading())) a("label", label);
        a("size", size);
        a("box", box);
        a("turn", turn);
        a("tint", tint);
        a("gait", gait);
    }
};

// Registers the component types from the constructor of a static object, so they are known before
// a test runs. The strings are what content gives as "type".
struct Registered {
    Registered() {
        ComponentRegistry::Instance().Register<Follower>("Follower");
        ComponentRegistry::Instance().Register<Plain>("Plain");
    }
} const kRegistered;

// The returned source owns the map, so it can outlive the caller's argument. Keys are paths
// without an extension, such as "scenes/Test"; a path not in the map gives nullopt, which the
// loaders take as not found.
ContentSource FromMap(std::map<std::string, std::string> files) {
    return [files = std::move(files)](std::string_view path) -> std::optional<std::string> {
        auto it = files.find(std::string(path));
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

} // namespace

TEST(Instantiate, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    World world;
    GameObject& outside = world.CreateObject("outside");
    GameObject& root = world.CreateObject("root");
    GameObject& child = world.CreateObject("child", &root.transform());
    auto& f = root.AddComponent<Follower>();
    auto& g = child.AddComponent<Follower>();
    // Two references point inside the tree being copied, one to an object and one to a component,
    // while g's target lies outside it. The first two must move to the copies, and the third must
    // stay.
    f.target = &child;
    f.buddy = &g;
    g.target = &outside;
    f.speed = 7.5f; // a current value, not an authored one
    f.points = {{1, 2, 3}};

    GameObject& copy = Instantiate(root);
    auto* cf = copy.GetComponent<Follower>();
    GameObject* copyChild = &copy.transform().GetChild(0)->gameObject();
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->target.get(), copyChild);
    EXPECT_EQ(cf->buddy.get(), copyChild->GetComponent<Follower>());
    EXPECT_EQ(copyChild->GetComponent<Follower>()->target.get(), &outside);
    EXPECT_FLOAT_EQ(cf->speed, 7.5f);
    EXPECT_EQ(cf->points, f.points);
    EXPECT_TRUE(cf->isCreated()) << "an active copy is created inside the call";
    EXPECT_EQ(cf->createdSeenBuddy, 1) << "fields are in place before creation hooks";
}

TEST(Instantiate, CopiesPlainFieldsExactlyInEitherFieldOrder) {
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "fields read in another order than written" : "fields in one order");
        World world;
        GameObject& original = world.CreateObject("original");
        auto& p = original.AddComponent<Plain>();
        p.swapOrderWhenReading = swap;
        p.flag = true;
        p.count = -7;
        p.big = int64_t(1) << 40;
        // As a float this value would round to 4294967296, and it is too large for a signed 32-bit
        // int. The 2^40 above and the third below also change in a narrower type, so exact
        // comparison shows whether each field keeps its own type.
        p.mask = 0xfffffff0u;
        p.ratio = 0.1f;
        p.precise = 1.0 / 3.0;
        p.label = "Bay Sky";
        p.size = {1.5f, -2.0f};
        p.box = {1, 2, 3, 4};
        p.turn = glm::normalize(Quat(0.9f, 0.1f, 0.3f, 0.2f));
        p.tint = {0.2f, 0.4f, 0.6f, 0.8f};
        p.gait = Gait::gallop;

        const auto* c = Instantiate(original).GetComponent<Plain>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->swapOrderWhenReading, swap);
        EXPECT_TRUE(c->flag);
        EXPECT_EQ(c->count, -7);
        EXPECT_EQ(c->big, p.big);
        EXPECT_EQ(c->mask, p.mask);
        EXPECT_EQ(c->ratio, p.ratio);
        EXPECT_EQ(c->precise, p.precise);
        EXPECT_EQ(c->label, "Bay Sky");
        EXPECT_EQ(c->size, p.size);
        EXPECT_EQ(c->box, p.box);
        // As reading a quaternion from content does: normalised again.
        const Quat expected = glm::normalize(Quat(p.turn.w, p.turn.x, p.turn.y, p.turn.z));
        // Compared exactly, so the expected value has to go through the same second normalising:
        // repeating it can shift the last bit even when the length is already 1.
        EXPECT_EQ(c->turn, expected);
        EXPECT_EQ(c->tint.r, p.tint.r);
        EXPECT_EQ(c->tint.a, p.tint.a);
        EXPECT_EQ(c->gait, Gait::gallop);
    }
}

TEST(Content, SceneLoadsOverFramesWithForwardReferences) {
    World world;
    // A refers to "b" before B has been read, so its links can only be made once both objects
    // exist.
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "Follower", "speed": 3, "target": "b", "buddy": "b"}]},
        {"name": "B", "id": "b", "position": [1, 2, 3], "components": [{"type": "Follower"}]}
    ]})";
    SceneManager scenes(world, FromMap({{"scenes/Test", scene}}));
    // One root object per frame spreads these two over several frames, which lets the test see the
    // progress in between.
    scenes.SetRootsPerFrame(1);
    auto op = scenes.LoadSceneAsync("Test");
    std::vector<float> progress;
    // The limit of 10 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        world.RunFrame(0.02f);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(progress.size(), 3u) << "loading takes several frames";
    GameObject* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    auto* f = a->GetComponent<Follower>();
    EXPECT_FLOAT_EQ(f->speed, 3.0f);
    EXPECT_EQ(f->target.get(), world.Find("B"));
    // A comes first in the file yet already sees its buddy, so creation hooks wait until
    // references are linked.
    EXPECT_EQ(f->createdSeenBuddy, 1);
    EXPECT_EQ(world.activeScene().name(), "Test");
}

TEST(Content, ErrorsAreLoggedWithFileAndFieldAndNeverCrash) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Each expected text is only a part of the logged message. Indexes start at 0 and count broken
    // entries too: in the deep case the 7 at children[0] is a mistake of its own, yet loading goes
    // on and Z is still named as children[1].
    const Case cases[] = {
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "unknown component 'Nope'"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Follower", "sped": 2}]}]})",
         "field 'sped': unknown field"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Follower", "speed": "fast"}]}]})",
         "field 'speed': expected a number"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Follower", "target": "ghost"}]}]})",
         "reference to a missing object"},
        {R"({"objects": [{"template": "Missing"}]})", "template \"Missing\" not found"},
        {R"({"objects": [ {"name": )", "not valid JSON"},
        {R"({"objects": [{"name": "X", "position": [1, 2]}]})", "expected [x, y, z]"},
        // The path of a mistake deep in the file is spelled out in full.
        {R"({"objects": [{"name": "X"}, {"name": "Y", "children": [7, {"name": "Z", "components": [
            {"type": "Follower"}, {"type": "Follower", "sped": 2}]}]}]})",
         "scenes/Bad: objects[1] 'Y'.children[1] 'Z'.components[1] Follower: field 'sped': unknown field"},
        {R"({"objects": [{"name": "X", "children": [7]}]})",
         "objects[0] 'X'.children[0]: expected an object"},
    };
    for (const Case& c : cases) {
        World world;
        SceneManager scenes(world, FromMap({{"scenes/Bad", c.content}}));
        LogCapture log;
        // The result is not checked, since a scene with a mistake in one field still counts as
        // loaded; what matters here is the log.
        scenes.LoadSceneNow("Bad");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Bad")) << c.content;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.content;
    }
}

TEST(Content, MissingSceneIsReportedAndNothingChanges) {
    World world;
    SceneManager scenes(world, FromMap({}));
    world.CreateObject("Keep");
    LogCapture log;
    auto op = scenes.LoadSceneAsync("Nowhere");
    world.RunFrame(0.02f);
    EXPECT_TRUE(op->isDone());
    // A failed load is also done, so code waiting on isDone() does not hang and has to ask
    // failed() as well. The current objects are kept when there is nothing to replace them with.
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.Contains("scene not found: Nowhere"));
    EXPECT_NE(world.Find("Keep"), nullptr);
}

TEST(Content, TemplatesAreCopiedWithOverridesAndPersistentObjectsSurviveLoads) {
    World world;
    SceneManager scenes(
        world,
        FromMap({
            {"templates/Jump", R"({"name": "Jump", "components": [{"type": "Follower", "speed": 9}]})"},
            {"scenes/One", R"({"objects": [{"template": "Jump", "name": "J1", "position": [5, 0, 0]}]})"},
            {"scenes/Two", R"({"objects": [{"name": "Other"}]})"},
        }));
    ASSERT_TRUE(scenes.LoadSceneNow("One"));
    // Valid only until the next load destroys the object, so the check after scene Two looks it up
    // by name again.
    GameObject* j = world.Find("J1");
    ASSERT_NE(j, nullptr);
    // The placement overrides only what it names: J1 gets a new name and position, while the speed
    // of 9 still comes from the template.
    EXPECT_FLOAT_EQ(j->GetComponent<Follower>()->speed, 9.0f);
    EXPECT_FLOAT_EQ(j->transform().position().x, 5.0f);
    GameObject& keeper = world.CreateObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    ASSERT_TRUE(scenes.LoadSceneNow("Two"));
    EXPECT_EQ(world.Find("J1"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Other"), nullptr);
}

// A template placed once is built where it is placed; it must still serve later uses (a second
// scene load, code asking for it) the same way, and report its mistakes only once.
TEST(Content, TemplatesPlacedOnceServeLaterUsesAndReportMistakesOnce) {
    World world;
    SceneManager scenes(
        world, FromMap({
                   {"templates/Jump", R"({"name": "Jump", "children": [{"name": "Bar", "components": [
                       {"type": "Follower", "speed": 9, "buddy": "self", "points": [[1, 2, 3]]}], "id": "self"}]})"},
                   {"templates/Odd", R"({"name": "Odd", "components": [{"type": "Follower", "sped": 2}]})"},
                   {"scenes/One", R"({"objects": [{"template": "Jump", "name": "J1", "position": [5, 0, 0]},
                                                   {"template": "Odd"}]})"},
               }));
    LogCapture log;
    // The second pass replaces the scene and must find the template as good as new, with the same
    // values and links as the first.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(scenes.LoadSceneNow("One"));
        GameObject* bar = world.Find("J1/Bar");
        ASSERT_NE(bar, nullptr) << "load " << load;
        auto* f = bar->GetComponent<Follower>();
        EXPECT_FLOAT_EQ(f->speed, 9.0f);
        EXPECT_EQ(f->buddy.get(), f) << "a reference inside the template points into its own tree";
        ASSERT_EQ(f->points.size(), 1u);
        // Bar has no offset of its own, so it sits at the x = 5 where its parent was placed.
        EXPECT_FLOAT_EQ(bar->transform().position().x, 5.0f);
        // The placed copy belongs to the active scene, not to the separate one that holds the
        // template.
        EXPECT_EQ(bar->scene(), &world.activeScene());
    }
    // The capture covers both loads, so one error in total means that the second load added none.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the mistake in Odd is reported once";
    // Asking in code gives a kept object that is the same on every call and apart from the placed
    // J1. It sits in a scene that is not live.
    GameObject* kept = scenes.templates().Get("Jump");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(scenes.templates().Get("Jump"), kept);
    EXPECT_NE(kept, world.Find("J1"));
    EXPECT_FALSE(kept->scene()->isLive());
}
