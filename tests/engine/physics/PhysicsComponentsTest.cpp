/*
 * Checks physics as game objects see it: colliders, rigidbodies and movers are added as
 * components, whole world frames are run, and the callbacks, transforms and ray queries are
 * compared with worked-out positions. Recorder notes what its object is told, while Driver moves
 * things from inside the physics step. The fixture owns a fresh world with the physics stage
 * installed, and the bar scenes build their own world so that two runs can be compared. Later
 * tests load layers and colliders from JSON and let an animation move a body.
 */
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kGroundLayer = 31;
constexpr int kBarLayer = 21;
constexpr int kHorseLayer = 14;

// Writes every physics callback of its object as "<kind>:<other object>".
struct Recorder : Component, IPhysicsListener {
    // Names are copied into the entries at the time of the call, so the log can still be read
    // after the other object is destroyed.
    std::vector<std::string> log;
    std::vector<Collision> collisions;
    std::vector<CharacterMoverHit> hits;
    std::function<void(Collider&)> onEnter;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("contact:" + c.gameObject()->name());
        collisions.push_back(c);
    }
    void OnTriggerEnter(Collider& other) override {
        log.push_back("enter:" + other.gameObject().name());
        // Runs after the entry is logged, so a handler that destroys objects does not lose the
        // event that started it.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.gameObject().name()); }
    void OnCharacterMoverHit(const CharacterMoverHit& hit) override { hits.push_back(hit); }
};

// Runs a function in every physics step (movers, scripted kinematic bodies).
struct Driver : Component {
    std::function<void(Driver&)> step;
    void OnPhysicsStep() override {
        // An empty function is skipped, as calling an empty std::function would throw.
        if (step) step(*this);
    }
};

// world is declared before physics because members are initialised in that order and Install needs
// a finished world.
class PhysicsComponents : public ::testing::Test {
protected:
    PhysicsComponents() : physics(PhysicsStage::Install(world)) {}

    template <class C = BoxCollider>
    C& Add(const std::string& name, const Vec3& pos, int layer = 0, const Quat& rot = QuatIdentity()) {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        // The pose and layer are set before the component is added, so the collider already finds
        // both when it comes to life.
        go.transform().SetPositionAndRotation(pos, rot);
        return go.AddComponent<C>();
    }
    BoxCollider& Ground() {
        // One unit thick and centred at -0.5, which puts the top face at y = 0.
        auto& g = Add("Ground", Vec3(0, -0.5f, 0), kGroundLayer);
        g.SetSize(Vec3(100, 1, 100));
        return g;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(kStep);
    }

    World world;
    PhysicsStage& physics;
};

} // namespace

TEST_F(PhysicsComponents, CharacterMoverSlidesAlongWallAndReportsHitsToItsObject) {
    Ground();
    const Quat turn = AngleAxis(30.0f, kUp);
    auto& wall = Add("Wall", Vec3(3, 1, 0), 2, turn);
    wall.SetSize(Vec3(0.2f, 2, 20));
    auto& mover = Add<CharacterMover>("Horse", Vec3(0, 1, 0), kHorseLayer);
    mover.SetRadius(0.4f);
    mover.SetHeight(1.4f);
    auto& rec = mover.gameObject().AddComponent<Recorder>();
    // Each step asks for 5 * 0.02 = 0.1 along +x, 6 units over the 60 frames, so the wall at x = 3
    // is sure to be reached. Moving from the physics step keeps one move to one step.
    mover.gameObject().AddComponent<Driver>().step = [&](Driver&) { mover.Move(Vec3(5.0f * kStep, 0, 0)); };

    Frames(60);
    ASSERT_FALSE(rec.hits.empty());
    // The face that meets the mover looks along the wall's own -x axis, so turning that axis by
    // the wall's rotation gives the expected hit normal.
    const Vec3 wallNormal = turn * Vec3(-1, 0, 0);
    for (const CharacterMoverHit& h : rec.hits) {
        EXPECT_EQ(h.collider, &wall);
        EXPECT_EQ(h.mover, &mover);
        EXPECT_EQ(h.collider->layer(), 2);
        EXPECT_NEAR(glm::dot(h.normal, wallNormal), 1.0f, 1e-3f);
    }
    // The move direction is a unit vector along +x and the normal is 30 degrees off -x, which
    // gives about -0.866.
    EXPECT_NEAR(glm::dot(rec.hits.front().normal, rec.hits.front().moveDirection),
                -std::cos(30.0f * kDeg2Rad), 1e-3f)
        << "head-on would be -1";
    EXPECT_TRUE(rec.log.empty()) << "a mover's sweep is not a contact event";

    const Vec3 p = mover.transform().position();
    EXPECT_GT(p.z, 1.0f) << "slid along the wall";
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    // The projection is the distance from the wall's centre; taking off half its thickness, 0.1,
    // leaves the distance to the face, which must not fall below the radius 0.4.
    EXPECT_GT(glm::dot(p - Vec3(3, 1, 0), wallNormal) - 0.1f, 0.4f - 1e-3f) << "kept off the wall face";
    // The speed asked for is 5. The part along a wall turned by 30 degrees is 5 * sin 30 = 2.5, so
    // the result has to lie between a standstill and full speed.
    EXPECT_GT(glm::length(mover.velocity()), 1.0f);
    EXPECT_LT(glm::length(mover.velocity()), 5.0f);
}

struct TriggerCase {
    const char* name;
    bool visitorIsTrigger;
    bool dynamic;
};

class PhysicsComponentTriggers : public PhysicsComponents,
                                 public ::testing::WithParamInterface<TriggerCase> {};

// The gate covers x from 8.5 to 9.5 and the visitor has radius 0.4, so they overlap while the
// visitor's x is between about 8.1 and 9.9. Starting at 6 and moving 0.1 a step, it crosses the
// whole gate within the 60 frames.
TEST_P(PhysicsComponentTriggers, EnterAndExitOnceOnBothObjectsAlsoAfterTeleports) {
    const TriggerCase c = GetParam();
    Ground();
    auto& gate = Add("Gate", Vec3(9, 1, 0), 3);
    gate.SetSize(Vec3(1, 2, 4));
    gate.SetTrigger(true);
    auto& gateLog = gate.gameObject().AddComponent<Recorder>();

    auto& visitor = Add<SphereCollider>("Visitor", Vec3(6, 1, 0), kHorseLayer);
    visitor.SetRadius(0.4f);
    visitor.SetTrigger(c.visitorIsTrigger);
    auto& body = visitor.gameObject().AddComponent<Rigidbody>();
    body.SetKinematic(!c.dynamic);
    // Without gravity the dynamic visitor keeps its height and is carried through the gate by its
    // velocity alone.
    body.SetUseGravity(false);
    auto& visitorLog = visitor.gameObject().AddComponent<Recorder>();
    if (c.dynamic) {
        // 5 units a second is 0.1 a step, the same pace as the driver below gives the kinematic
        // visitor.
        body.SetVelocity(Vec3(5, 0, 0));
    } else {
        visitor.gameObject().AddComponent<Driver>().step = [&](Driver& d) {
            d.transform().SetPosition(d.transform().position() + Vec3(0.1f, 0, 0));
        };
    }
    Frames(60); // to x = 12
    EXPECT_GT(visitor.transform().position().x, 11.0f);
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:Visitor", "exit:Visitor"}));
    EXPECT_EQ(visitorLog.log, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));

    // Teleports by transform: in, then far away; the exit comes with the very next step.
    if (auto* d = visitor.gameObject().GetComponent<Driver>()) d->SetEnabled(false);
    // A dynamic visitor would otherwise drift on after the teleport and could leave the gate by
    // itself.
    body.SetVelocity(Vec3(0.0f));
    gateLog.log.clear();
    visitor.transform().SetPosition(Vec3(9, 1, 0));
    Frames(3);
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:Visitor"}));
    visitor.transform().SetPosition(Vec3(-1000, -1000, 0));
    Frames(1);
    // The log was not cleared after the first teleport, so the earlier enter is still in front of
    // the exit.
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:Visitor", "exit:Visitor"}));
}

// The last argument turns each case's name into the test's name; GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsComponentTriggers,
                         ::testing::Values(TriggerCase{"KinematicSolid", false, false},
                                           TriggerCase{"KinematicTrigger", true, false},
                                           TriggerCase{"DynamicSolid", false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

namespace {

// A bar held by its supports until the horse's body touches it; then it falls, and only the
// ground counts as landing.
struct Bar : Component, IPhysicsListener {
    int groundContacts = 0;
    // Stays -1 until the bar has touched the ground, so it means something only when
    // groundContacts is above zero.
    float heightAtFirstGroundContact = -1.0f;
    int knocks = 0;
    void OnCollisionEnter(const Collision& c) override {
        auto* rb = GetComponent<Rigidbody>();
        // The kinematic check makes the knock happen once: the first touch turns the bar dynamic,
        // and later touches by the horse fail the test.
        if (c.collider->layer() == kHorseLayer && rb->isKinematic()) {
            ++knocks;
            // Comes before the impulses, because a kinematic body does not answer to forces.
            rb->SetKinematic(false);
            // Every contact point adds its own impulse of 0.5, so the total grows with the number
            // of points; four points with the same normal would give 2.
            for (const ContactPoint& p : c.contacts)
                rb->AddForceAtPosition(p.normal * 0.5f, p.point, ForceMode::Impulse);
        }
        if (c.collider->layer() == kGroundLayer) {
            // The increment comes after the comparison, so only the first ground contact stores a
            // height and later bounces leave it alone.
            if (groundContacts++ == 0) heightAtFirstGroundContact = transform().position().y;
        }
    }
};

// bar points into the world handed to RunBarScene and must not be used once that world is gone;
// the trace and the count are plain values and outlive it.
struct BarRun {
    std::vector<uint32_t> trace; // bits of the bar's pose, every frame
    Bar* bar = nullptr;
    int knocksSeenByHorse = 0;
};

void RunBarScene(World& world, BarRun& out) {
    PhysicsStage::Install(world);
    auto make = [&](const char* name, const Vec3& pos, const Vec3& size, int layer) -> BoxCollider& {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(pos);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    };
    make("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100), kGroundLayer);
    make("SupportL", Vec3(-1.2f, 0.5f, 0), Vec3(0.2f, 1, 0.2f), kBarLayer);
    make("SupportR", Vec3(1.2f, 0.5f, 0), Vec3(0.2f, 1, 0.2f), kBarLayer);
    // The supports are 1 high with their tops at y = 1, and the bar is 0.1 thick, so a centre at
    // 1.05 lays it exactly on them. It reaches to x = 1.4 on both sides, past the supports at 1.2.
    BoxCollider& barBox = make("Bar", Vec3(0, 1.05f, 0), Vec3(2.8f, 0.1f, 0.1f), kBarLayer);
    auto& barBody = barBox.gameObject().AddComponent<Rigidbody>();
    barBody.SetKinematic(true);
    barBody.SetDrag(0.05f);
    out.bar = &barBox.gameObject().AddComponent<Bar>();

    // Its front face starts at z = -1.75 and the bar's near face is at -0.05, so at 0.1 a step
    // they meet after about 17 steps. Being 0.5 wide around x = 0.3, it passes between the
    // supports and strikes the bar off its middle.
    BoxCollider& horse = make("HorseBody", Vec3(0.3f, 1.05f, -2), Vec3(0.5f, 0.5f, 0.5f), kHorseLayer);
    horse.gameObject().AddComponent<Rigidbody>().SetKinematic(true);
    auto& horseLog = horse.gameObject().AddComponent<Recorder>();
    horse.gameObject().AddComponent<Driver>().step = [](Driver& d) {
        if (d.transform().position().z < 2.0f)
            d.transform().SetPosition(d.transform().position() + Vec3(0, 0, 0.1f));
    };

    for (int i = 0; i < 150; ++i) {
        world.RunFrame(kStep);
        const Vec3 p = barBox.transform().position();
        const Quat q = barBox.transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            uint32_t bits;
            // The floats are kept as raw bits, so the comparison of two runs has no tolerance and
            // even tells 0 from -0. memcpy is the defined way to read them as integers.
            std::memcpy(&bits, &v, sizeof bits);
            out.trace.push_back(bits);
        }
        // Well before the horse arrives at about step 17, so a ground contact here could not come
        // from a knock.
        if (i == 10) {
            EXPECT_EQ(out.bar->groundContacts, 0) << "resting on the supports";
        }
    }
    for (const Collision& c : horseLog.collisions)
        if (c.collider == &barBox) ++out.knocksSeenByHorse;
}

} // namespace

TEST(PhysicsComponentBars, KinematicBodyKnocksBarOffSupportsAndOnlyLandingTouchesGround) {
    World world;
    BarRun run;
    RunBarScene(world, run);
    EXPECT_EQ(run.bar->knocks, 1) << "kinematic against kinematic reports once";
    EXPECT_EQ(run.knocksSeenByHorse, 1) << "both objects hear of the contact";
    // Stops the test here if the bar never landed, since the untouched height of -1 would pass the
    // next check.
    ASSERT_GE(run.bar->groundContacts, 1);
    EXPECT_LT(run.bar->heightAtFirstGroundContact, 0.3f) << "the first ground contact is the landing";
    EXPECT_LT(run.bar->transform().position().y, 0.2f);
    EXPECT_FALSE(run.bar->GetComponent<Rigidbody>()->isKinematic());
}

TEST(PhysicsComponentBars, TwoRunsOfTheSameSceneAreBitIdentical) {
    BarRun first, second;
    {
        // Each run gets a world of its own, and the first one is destroyed before the second is
        // built, so no state is carried over in a world.
        World world;
        RunBarScene(world, first);
    }
    {
        World world;
        RunBarScene(world, second);
    }
    ASSERT_FALSE(first.trace.empty());
    // Compares 150 frames of 7 values, 1050 in all, bit by bit.
    EXPECT_TRUE(first.trace == second.trace);
}

TEST_F(PhysicsComponents, CollidersBelowARigidbodyMakeOneBodyThatFollowsChildrenAndChangesAtRunTime) {
    GameObject& cart = world.CreateObject("Cart");
    cart.transform().SetPosition(Vec3(0, 1, 0));
    auto& rb = cart.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    auto child = [&](const char* name, float x) -> BoxCollider& {
        // The object is created below the cart, so its x is relative to the cart and its collider
        // belongs to the cart's rigidbody.
        GameObject& go = world.CreateObject(name, &cart.transform());
        go.transform().SetLocalPosition(Vec3(x, 0, 0));
        return go.AddComponent<BoxCollider>();
    };
    BoxCollider& left = child("Left", -1.0f);
    BoxCollider& right = child("Right", 1.0f);
    right.SetTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(1, 5, 0), -kUp, 10.0f, kAllLayers, true, &hit));
    EXPECT_EQ(hit.collider, &right);
    EXPECT_EQ(hit.rigidbody, &rb);
    // The cart is at y = 1 and a box left at its default size reaches 0.5 above its centre.
    EXPECT_NEAR(hit.point.y, 1.5f, 0.01f);
    EXPECT_FALSE(physics.Raycast(Vec3(1, 5, 0), -kUp, 10.0f, kAllLayers, false)) << "triggers left out";
    EXPECT_EQ(left.bodyId(), right.bodyId());
    EXPECT_EQ(left.bodyId(), rb.bodyId());

    // A child moved by code (or an animation) carries its shape along.
    right.transform().SetLocalPosition(Vec3(3, 0, 0));
    // No frame runs between the move and these queries, so a query itself has to see the changed
    // transform.
    EXPECT_FALSE(physics.Raycast(Vec3(1, 5, 0), -kUp, 10.0f, kAllLayers, true));
    ASSERT_TRUE(physics.Raycast(Vec3(3, 5, 0), -kUp, 10.0f, kAllLayers, true, &hit));
    EXPECT_EQ(hit.collider, &right);

    // Sphere sweep: the cart's colliders overlap the start and come first at distance 0.
    const auto sweep = physics.SphereCastAll(Vec3(-1, 1, 0), 0.2f, Vec3(1, 0, 0), 10.0f, kAllLayers, true);
    // The left box spans x from -1.5 to -0.5 and holds the start at -1. The right one, moved to x
    // = 3, begins at 2.5 and is met later on the way.
    ASSERT_EQ(sweep.size(), 2u);
    EXPECT_EQ(sweep[0].collider, &left);
    EXPECT_FLOAT_EQ(sweep[0].distance, 0.0f);
    EXPECT_EQ(sweep[1].collider, &right);
    // The mask has every bit but layer 0, the layer these objects were left on, so both colliders
    // drop out.
    EXPECT_TRUE(physics.SphereCastAll(Vec3(-1, 1, 0), 0.2f, Vec3(1, 0, 0), 10.0f, ~(1u << 0), true).empty())
        << "layer mask";

    // Without the Rigidbody each collider stands alone and static; with one again, one body.
    world.DestroyImmediate(rb);
    // rb refers to a destroyed component from here on; the tests go on with the two colliders and,
    // later, the new body.
    ASSERT_TRUE(physics.Raycast(Vec3(-1, 5, 0), -kUp, 10.0f, kAllLayers, true, &hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NE(left.bodyId(), right.bodyId());
    auto& again = cart.AddComponent<Rigidbody>();
    again.SetUseGravity(false);
    EXPECT_TRUE(again.bodyId());
    // The new rigidbody takes in colliders that were there before it, without their being added
    // again.
    EXPECT_EQ(left.bodyId(), again.bodyId());
    left.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(Vec3(-1, 5, 0), -kUp, 10.0f, kAllLayers, true))
        << "a disabled collider is gone";
    EXPECT_TRUE(physics.Raycast(Vec3(3, 5, 0), -kUp, 10.0f, kAllLayers, true));
}

TEST_F(PhysicsComponents, CallbacksMayDestroyAndCreateColliders) {
    auto& gate = Add("Gate", Vec3(0, 0, 0));
    gate.SetSize(Vec3(4, 4, 4));
    gate.SetTrigger(true);
    auto& gateLog = gate.gameObject().AddComponent<Recorder>();
    Add("A", Vec3(0, 0, 0));
    // B overlaps the gate in the same step as A, so its enter event is already due when the
    // handler for A runs.
    GameObject& b = Add("B", Vec3(0.5f, 0, 0)).gameObject();
    gateLog.onEnter = [&](Collider& other) {
        // The object created below enters the gate too and calls this handler again; without the
        // check the handler would repeat itself and touch b after its destruction.
        if (other.gameObject().name() != "A") return;
        world.DestroyImmediate(b);
        world.Destroy(other.gameObject());
        Add("New", Vec3(-0.5f, 0, 0));
    };
    Frames(1);
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:A"})) << "B went before its event was delivered";
    Frames(1);
    // The collider made inside the callback takes part from the next step, and neither destroyed
    // visitor leaves an exit entry.
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:A", "enter:New"}));
}

TEST_F(PhysicsComponents, LayerMatrixAndCollidersComeFromContent) {
    LogCapture log;
    physics.LoadLayerMatrix(nlohmann::json::parse(R"({"ignoreCollision": [[14, 21], [40, 1], "x"],
                                                      "ignoreTrigger": [[31, 3]], "colide": []})"),
                            "settings/physics");
    // One error for layer 40, which is out of range, and one for "x", which is not a pair. The
    // good pair beside them is still applied, and the unknown key only gives a warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "colide"));
    // Asked in the opposite order to the one in the JSON, as a pair counts both ways.
    EXPECT_FALSE(physics.LayersCollide(21, 14));
    EXPECT_TRUE(physics.LayersCollide(14, 31));
    EXPECT_FALSE(physics.LayersTrigger(3, 31));
    EXPECT_TRUE(physics.LayersTrigger(3, 14));

    // Comes before the scene is loaded, because the scene names its components by type.
    RegisterEngineComponents();
    SceneManager scenes(world, [](std::string_view path) -> std::optional<std::string> {
        // Loading "Course" asks for this path; the scene text comes from memory and other paths
        // count as not found.
        if (path != "scenes/Course") return std::nullopt;
        return std::string(R"({"objects": [
          {"name": "Piece", "layer": 21, "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "mass": 4, "isKinematic": true, "drag": 0.05},
            {"type": "BoxCollider", "size": [2, 0.5, 0.5], "friction": 0.2, "bounce": 0.1}]},
          {"name": "Sensor", "position": [5, 1, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.5, "height": 3, "isTrigger": true}]},
          {"name": "Horse", "layer": 14, "position": [-5, 1, 0], "components": [
            {"type": "CharacterMover", "radius": 0.4, "height": 1.4}]}]})");
    });
    ASSERT_TRUE(scenes.LoadSceneNow("Course"));
    auto* piece = world.Find("Piece")->GetComponent<Rigidbody>();
    ASSERT_NE(piece, nullptr);
    EXPECT_FLOAT_EQ(piece->mass(), 4.0f);
    EXPECT_TRUE(piece->isKinematic());
    EXPECT_FLOAT_EQ(world.Find("Piece")->GetComponent<Collider>()->material().friction, 0.2f);
    RaycastHit hit;
    // The piece is 2 wide around x = 0, so a ray at 0.9 hits only if the size from the JSON was
    // applied.
    ASSERT_TRUE(physics.Raycast(Vec3(0.9f, 5, 0), -kUp, 10.0f, 1u << kBarLayer, false, &hit));
    EXPECT_EQ(hit.rigidbody, piece);
    ASSERT_TRUE(physics.Raycast(Vec3(5, 5, 0), -kUp, 10.0f, kAllLayers, true, &hit));
    EXPECT_TRUE(hit.collider->isTrigger());
    // The capsule's height includes its round ends: centre 1 plus half of 3 gives 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 0.01f);

    // The mover passes the piece: the matrix says horses and bars do not collide.
    auto* mover = world.Find("Horse")->GetComponent<CharacterMover>();
    // The path from x = -5 to 5 leads straight through the piece at 0 and ends inside the sensor,
    // which as a trigger does not stop it either.
    const CharacterMoveResult r = mover->Move(Vec3(10, 0, 0));
    EXPECT_EQ(r.hitCount, 0);
    EXPECT_NEAR(mover->transform().position().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsComponents, KinematicBodyMovedByAnimationReachesTriggers) {
    AnimationStage::Install(world);
    auto controller = AnimatorControllerLoader::LoadFromString(R"({
      "clips": [{"name": "Run", "length": 1.0,
                 "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]}]}],
      "layers": [{"states": [{"name": "Run", "clip": "Run"}]}]})",
                                                               "run.json")
                          .controller;
    // Body moves from x = 0 to 10 in one second, so after 25 frames, 0.5 s, it is at 5, the middle
    // of the gate.
    auto& gate = Add("Gate", Vec3(5, 0, 0));
    gate.SetTrigger(true);
    auto& gateLog = gate.gameObject().AddComponent<Recorder>();
    GameObject& horse = world.CreateObject("Horse");
    GameObject& body = world.CreateObject("Body", &horse.transform());
    body.AddComponent<Rigidbody>().SetKinematic(true);
    body.AddComponent<SphereCollider>().SetRadius(0.3f);
    // Set last, when the child that the curve's path "Body" names already exists.
    horse.AddComponent<Animator>().SetController(controller);

    Frames(25); // physics sees the pose the animation wrote in the frame before
    EXPECT_NEAR(body.transform().position().x, 5.0f, 0.01f);
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:Body"}));
    // 60 frames make 1.2 s, so the body has run the clip's full length and passed the gate's far
    // side, where contact ends at 5.5 + 0.3 = 5.8.
    Frames(35);
    EXPECT_EQ(gateLog.log, (std::vector<std::string>{"enter:Body", "exit:Body"}));
}
