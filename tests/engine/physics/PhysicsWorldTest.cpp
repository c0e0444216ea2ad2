/*
 * Checks the physics world directly, with no game objects in between. Small helpers describe
 * shapes and bodies, the world hands back ids, and the tests move bodies by id, call Step and read
 * the events it returns. A pose set before a step shows in that step's events, while moves and ray
 * queries give their results at once. The tests cover movers, triggers, contacts, queries, layers,
 * bad input and changes made while events are being read, and they compare repeated runs bit by
 * bit.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kGround = 31;

// size holds full edge lengths, not half extents, and center shifts the shape within its body.
ShapeDesc Box(const Vec3& size, const Vec3& center = Vec3(0.0f)) {
    ShapeDesc s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

ShapeDesc Sphere(float radius) {
    ShapeDesc s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    return s;
}

// height runs from end to end with the caps included: radius 0.4 and height 1.4 leave a straight
// part of 0.6.
ShapeDesc Capsule(float radius, float height) {
    ShapeDesc s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
}

// Takes the shape by value, so the caller's description stays solid and only the returned copy is
// a trigger.
ShapeDesc AsTrigger(ShapeDesc s) {
    s.isTrigger = true;
    return s;
}

BodyId Make(PhysicsWorld& w, BodyType type, const Vec3& pos, std::vector<ShapeDesc> shapes, int layer = 0,
            uint64_t tag = 0, const Quat& rot = QuatIdentity()) {
    BodyDesc d;
    d.type = type;
    d.position = pos;
    d.rotation = rot;
    d.layer = layer;
    // The tag is the caller's own number; the world hands it back in results such as
    // MoverHit::bodyTag.
    d.userTag = tag;
    d.shapes = std::move(shapes);
    return w.CreateBody(d);
}

// Ground slab whose top face is y = 0.
BodyId Ground(PhysicsWorld& w) {
    return Make(w, BodyType::Static, Vec3(0, -0.5f, 0), {Box(Vec3(100, 1, 100))}, kGround, 31);
}

int CountEvents(const std::vector<PhysicsEvent>& events, PhysicsEventType type, BodyId body) {
    int n = 0;
    for (const PhysicsEvent& e : events)
        if (e.type == type && (e.a.body == body || e.b.body == body)) ++n;
    return n;
}

} // namespace

TEST(PhysicsMover, SlidesAlongAngledWallAndReportsHits) {
    PhysicsWorld w;
    Ground(w);
    // A wall turned 30 degrees about y, its face towards -x; the mover heads straight at it along +x.
    const Quat turn = AngleAxis(30.0f, kUp);
    const BodyId wall = Make(w, BodyType::Static, Vec3(3, 1, 0), {Box(Vec3(0.2f, 2, 20))}, 2, 77, turn);
    const BodyId mover = Make(w, BodyType::Kinematic, Vec3(0, 1, 0), {Capsule(0.4f, 1.4f)}, 14);

    const Vec3 wallNormal = turn * Vec3(-1, 0, 0);
    std::vector<MoverHit> hits;
    MoveResult last;
    for (int i = 0; i < 60; ++i) {
        // The move is made before the step, and the hits of all moves are gathered because one
        // move can meet several things or none.
        last = w.Move(mover, Vec3(5.0f * kStep, 0, 0));
        hits.insert(hits.end(), last.hits.begin(), last.hits.end());
        w.Step(kStep);
    }
    ASSERT_FALSE(hits.empty());
    for (const MoverHit& h : hits) {
        EXPECT_EQ(h.body, wall);
        EXPECT_EQ(h.bodyTag, 77u);
        EXPECT_EQ(h.layer, 2);
        EXPECT_NEAR(glm::dot(h.normal, wallNormal), 1.0f, 1e-3f);
    }
    // The first sweep of each move heads along +x: a 30 degree wall meets it at -cos 30.
    EXPECT_NEAR(hits.front().moveDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(hits.front().normal, hits.front().moveDirection), -std::cos(30.0f * kDeg2Rad),
                1e-3f);

    const Vec3 p = w.Position(mover);
    // The projection onto the normal measures from the wall's centre; half the thickness is taken
    // off to reach the face.
    const float gap = glm::dot(p - Vec3(3, 1, 0), wallNormal) - 0.1f; // distance from the wall face
    EXPECT_GT(gap, 0.4f - 1e-3f);
    // The upper bound keeps the mover close to the wall: it may stop a little short of it, but by
    // less than 0.05.
    EXPECT_LT(gap, 0.4f + 0.05f);
    EXPECT_GT(p.z, 1.0f); // slid along the wall instead of stopping
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    // The velocity is the distance really covered divided by the step time, not the 5 units a
    // second asked for, and MoverVelocity gives the same value afterwards.
    EXPECT_NEAR(glm::length(last.velocity - last.moved / kStep), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(w.MoverVelocity(mover) - last.velocity), 0.0f, 1e-6f);
    EXPECT_GT(glm::length(last.velocity), 1.0f);
    EXPECT_LT(glm::length(last.velocity), 5.0f); // part of the move went into the wall
}

TEST(PhysicsMover, IgnoresTriggersAndLayersItDoesNotCollideWith) {
    PhysicsWorld w;
    w.SetLayersCollide(14, 21, false);
    Make(w, BodyType::Kinematic, Vec3(1.5f, 1, 0), {Box(Vec3(0.2f, 2, 4))}, 21); // a bar the mover passes
    Make(w, BodyType::Static, Vec3(3, 1, 0), {AsTrigger(Box(Vec3(0.2f, 2, 4)))}, 0);
    const BodyId mover = Make(w, BodyType::Kinematic, Vec3(0, 1, 0), {Capsule(0.4f, 1.4f)}, 14);
    // Both obstacles lie on the way from x = 0 to 5: the bar at 1.5 is passed because of the layer
    // matrix, the one at 3 because it is a trigger. One stop at either would leave the mover short
    // of 5.
    const MoveResult r = w.Move(mover, Vec3(5, 0, 0));
    EXPECT_TRUE(r.hits.empty());
    EXPECT_NEAR(w.Position(mover).x, 5.0f, 1e-5f);
}

// Names the visitor's side of the pair; the gate is a static trigger in every case, so the last
// case pairs two static triggers, one of them moved by SetPose.
struct TriggerCase {
    const char* name;
    bool visitorIsTrigger;
    BodyType visitorType;
};

class PhysicsTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PhysicsTriggerTest, EntersOnceAndExitsOnce) {
    const TriggerCase c = GetParam();
    PhysicsWorld w;
    Ground(w);
    const BodyId gate = Make(w, BodyType::Static, Vec3(9, 1, 0), {AsTrigger(Box(Vec3(1, 2, 4)))}, 3, 9);
    ShapeDesc shape = Sphere(0.4f);
    shape.isTrigger = c.visitorIsTrigger;
    const BodyId visitor = Make(w, c.visitorType, Vec3(6, 1, 0), {shape}, 14);
    int enters = 0, exits = 0;
    float enterX = 0, exitX = 0;
    for (int i = 0; i < 60; ++i) {
        const float x = 6.0f + 0.1f * static_cast<float>(i + 1);
        // The pose is set before the step, so events of this step belong to x. The first step is
        // at 6.1 and the last at 12, well past the gate.
        w.SetPose(visitor, Vec3(x, 1, 0), QuatIdentity());
        for (const PhysicsEvent& e : w.Step(kStep)) {
            // The gate stands on the ground and meets it too; only the visitor counts here.
            if ((e.a.body != gate || e.b.body != visitor) && (e.a.body != visitor || e.b.body != gate))
                continue;
            EXPECT_TRUE(e.a.isTrigger || e.b.isTrigger);
            if (e.type == PhysicsEventType::TriggerEntered) ++enters, enterX = x;
            if (e.type == PhysicsEventType::TriggerExited) ++exits, exitX = x;
            EXPECT_NE(e.type, PhysicsEventType::ContactStarted);
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // Half the gate's width and the radius put the edges at 9 - 0.5 - 0.4 = 8.1 and 9 + 0.5 + 0.4
    // = 9.9. The tolerance is just over one step of 0.1, as the overlap is noticed only at whole
    // steps.
    EXPECT_NEAR(enterX, 8.1f, 0.11f); // 8.5 minus the radius
    EXPECT_NEAR(exitX, 9.9f, 0.11f);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsTriggerTest,
                         ::testing::Values(TriggerCase{"KinematicSolid", false, BodyType::Kinematic},
                                           TriggerCase{"KinematicTrigger", true, BodyType::Kinematic},
                                           TriggerCase{"StaticTriggerMoved", true, BodyType::Static}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PhysicsTrigger, TeleportOutExitsAtNextStepAndDestroyInsideIsQuiet) {
    PhysicsWorld w;
    const BodyId sensor = Make(w, BodyType::Static, Vec3(0, 0, 0), {AsTrigger(Box(Vec3(2, 2, 2)))}, 3);
    const BodyId a = Make(w, BodyType::Kinematic, Vec3(0, 0, 0), {Box(Vec3(0.5f, 0.5f, 0.5f))}, 4);
    const BodyId b = Make(w, BodyType::Kinematic, Vec3(0.2f, 0, 0), {Box(Vec3(0.5f, 0.5f, 0.5f))}, 4);
    const auto& first = w.Step(kStep);
    EXPECT_EQ(CountEvents(first, PhysicsEventType::TriggerEntered, sensor), 2);

    w.SetPose(a, Vec3(-1000, -1000, 0), QuatIdentity());
    w.DestroyBody(b);
    const auto& second = w.Step(kStep);
    // Two visitors were inside, but only the teleported one reports an exit. The next line shows
    // that it is a's; the destroyed b goes without an event.
    ASSERT_EQ(CountEvents(second, PhysicsEventType::TriggerExited, sensor), 1);
    EXPECT_EQ(CountEvents(second, PhysicsEventType::TriggerExited, a), 1);
    EXPECT_TRUE(w.Step(kStep).empty());
}

TEST(PhysicsContact, KinematicAgainstKinematicStartsOnceWithPoints) {
    PhysicsWorld w;
    const BodyId bar = Make(w, BodyType::Kinematic, Vec3(0, 1, 0), {Box(Vec3(0.2f, 0.2f, 2.8f))}, 21, 1);
    const BodyId horse = Make(w, BodyType::Kinematic, Vec3(-2, 1, 0), {Capsule(0.4f, 1.4f)}, 14, 2);
    int starts = 0;
    for (int i = 1; i <= 30; ++i) {
        // The capsule touches the bar's face at x = -0.1 when its centre reaches -0.5, about step
        // 15, and by step 30 it is at 1, out on the other side. Passing right through must still
        // give one start.
        w.SetPose(horse, Vec3(-2.0f + 0.1f * static_cast<float>(i), 1, 0), QuatIdentity());
        for (const PhysicsEvent& e : w.Step(kStep)) {
            if (e.type != PhysicsEventType::ContactStarted) continue;
            ++starts;
            EXPECT_EQ(e.a.body, bar); // lower shape id first
            // The bar was created first, so its shape has the lower id and it is side a.
            EXPECT_EQ(e.b.body, horse);
            ASSERT_FALSE(e.points.empty());
            // The normal pushes side a (the bar) away from the horse coming from -x.
            EXPECT_GT(e.points[0].normal.x, 0.9f);
        }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(w.Position(bar), Vec3(0, 1, 0)); // kinematic bodies are never pushed
}

namespace {

// A bar lying loose on two posts, with a horse body waiting at x = -2. The bodies live in w, so
// the ids mean something only for this scene.
struct BarScene {
    PhysicsWorld w;
    BodyId ground, postA, postB, bar, horse;
    BarScene() {
        ground = Ground(w);
        ShapeDesc post = Box(Vec3(0.075f, 1.0f, 0.075f));
        postA = Make(w, BodyType::Static, Vec3(0, 0.5f, -1.3f), {post}, 0);
        postB = Make(w, BodyType::Static, Vec3(0, 0.5f, 1.3f), {post}, 0);
        BodyDesc d;
        d.type = BodyType::Kinematic;
        // The posts end at y = 1 and the bar is 0.1 thick, so its centre at 1.05 lets it rest on
        // them. It reaches to z = 1.4 on both sides, just past the posts at 1.3.
        d.position = Vec3(0, 1.05f, 0);
        d.layer = 21;
        d.mass = 4.0f;
        d.linearDrag = 0.05f;
        d.shapes = {Box(Vec3(0.1f, 0.1f, 2.8f))};
        bar = w.CreateBody(d);
        // The capsule spans y from 0.7 to 2.1, so it meets the bar at 1.05, and it is narrow
        // enough to pass between the posts.
        horse = Make(w, BodyType::Kinematic, Vec3(-2, 1.4f, 0), {Capsule(0.4f, 1.4f)}, 14);
    }
};

} // namespace

TEST(PhysicsContact, KinematicBodyKnocksBarOffPostsOntoGround) {
    BarScene s;
    PhysicsWorld& w = s.w;
    bool knocked = false;
    std::map<std::pair<uint32_t, uint32_t>, bool> openPairs;
    int knockStep = -1;
    int restarts = 0; // turning the bar dynamic must not start the same contact again
    int groundStarts = 0;
    float highestGroundTouch = 0.0f;
    for (int i = 1; i <= 400; ++i) {
        // The horse moves for 25 steps, from x = -2 to 0.5, and then stands still while the bar
        // falls and settles.
        if (i <= 25) w.SetPose(s.horse, Vec3(-2.0f + 0.1f * static_cast<float>(i), 1.4f, 0), QuatIdentity());
        for (const PhysicsEvent& e : w.Step(kStep)) {
            // Per pair, starts and ends alternate, however often a landing bar bounces.
            bool& open = openPairs[{e.a.shape.value, e.b.shape.value}];
            // A pair not seen before starts as false, so its first event must be a start. After
            // that an open pair may only end and a closed one may only start.
            EXPECT_EQ(open, e.type == PhysicsEventType::ContactEnded) << "step " << i;
            open = e.type == PhysicsEventType::ContactStarted;
            if (e.type != PhysicsEventType::ContactStarted) continue;
            const bool withBar = e.a.body == s.bar || e.b.body == s.bar;
            const bool withHorse = e.a.body == s.horse || e.b.body == s.horse;
            // Only the step right after the knock counts, when a mere change of body type could
            // show up as a new contact. A real new touch later on is allowed.
            if (withBar && withHorse && knocked && i == knockStep + 1) ++restarts;
            if (withBar && withHorse && !knocked) {
                knockStep = i;
                // The bar leaves its kinematic state and is pushed at the contact points.
                knocked = true;
                // Done while the events of this step are still being read. It has to come before
                // the impulses, which would not move a kinematic bar.
                w.SetKinematic(s.bar, false);
                // The push is shared among the contact points, so it adds up to 2 along x however
                // many there are; for a mass of 4 that is a speed of 0.5.
                for (const ContactPoint& p : e.points)
                    w.AddForceAtPosition(s.bar, Vec3(2, 0, 0) / static_cast<float>(e.points.size()), p.point,
                                         ForceMode::Impulse);
            }
            if (withBar && (e.a.layer == kGround || e.b.layer == kGround)) {
                ++groundStarts; // a landing bar may bounce: each touch is a new contact
                // Keeps the greatest height at which a ground contact began. One reported on the
                // posts would be near 1.05 and break the limit of 0.2 below.
                highestGroundTouch = std::max(highestGroundTouch, w.Position(s.bar).y);
            }
        }
    }
    EXPECT_TRUE(knocked);
    EXPECT_EQ(restarts, 0);
    EXPECT_GE(groundStarts, 1);
    EXPECT_LT(highestGroundTouch, 0.2f); // only when it lands, never while on the posts
    EXPECT_FALSE(w.IsKinematic(s.bar));
    // Lying flat, the bar's centre is half its thickness above the ground; 400 steps, 8 s, give it
    // time to come to rest.
    EXPECT_NEAR(w.Position(s.bar).y, 0.05f, 0.01f);
    EXPECT_GT(w.Position(s.bar).x, 0.2f); // pushed away from the posts
    EXPECT_LT(glm::length(w.Velocity(s.bar)), 0.05f);
}

TEST(PhysicsContact, SameSceneTwiceIsBitIdentical) {
    auto run = [] {
        BarScene s;
        s.w.SetKinematic(s.bar, false);
        // Spin about all three axes makes the bar tumble off the posts unevenly, so many different
        // contacts go into the trace.
        s.w.SetAngularVelocity(s.bar, Vec3(0.3f, 0.1f, 2.0f));
        std::vector<float> trace;
        for (int i = 0; i < 200; ++i) {
            s.w.Step(kStep);
            const Vec3 p = s.w.Position(s.bar);
            const Quat q = s.w.Rotation(s.bar);
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return trace;
    };
    const std::vector<float> a = run();
    const std::vector<float> b = run();
    // The sizes must agree first, because memcmp reads a's length from both buffers. It compares
    // bits, with no tolerance and with 0 and -0 told apart.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

// Pairs the solver never separates are passed afresh only when a side moved: standing still
// they stay quiet, and any move (away, back to the very same pose, the other side moving) is seen
// at the next step as a fresh pass sees it.
TEST(PhysicsContact, StandingPairsStayQuietAndSeeEveryMove) {
    PhysicsWorld w;
    Ground(w);
    // A mover's capsule above its body's origin, a little into the ground, in a jump volume.
    ShapeDesc capsule = Capsule(0.4f, 1.4f);
    // Half the height is 0.7, so the capsule's lower end is at 0.65 - 0.7 = -0.05, slightly inside
    // the ground, and the contact exists from the first step.
    capsule.center = Vec3(0, 0.65f, 0);
    const BodyId mover = Make(w, BodyType::Kinematic, Vec3(0.0f), {capsule}, 15);
    const BodyId volume = Make(w, BodyType::Static, Vec3(0, 1, 0), {AsTrigger(Box(Vec3(2, 2, 2)))}, 20);
    // Gives the points of the first contact start that involves the mover, or an empty list if
    // there is none.
    auto startPoints = [&](const std::vector<PhysicsEvent>& events) {
        for (const PhysicsEvent& e : events)
            if (e.type == PhysicsEventType::ContactStarted && (e.a.body == mover || e.b.body == mover))
                return e.points;
        return std::vector<ContactPoint>{};
    };
    const std::vector<PhysicsEvent> first = w.Step(kStep);
    EXPECT_EQ(CountEvents(first, PhysicsEventType::TriggerEntered, mover), 1);
    const std::vector<ContactPoint> points = startPoints(first);
    ASSERT_FALSE(points.empty());
    // The ground contact and the trigger overlap both last through these 20 steps, but lasting is
    // not an event.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(w.Step(kStep).empty());

    // Far enough in y and z to leave the ground and the volume in a single step, so both ends come
    // together.
    w.SetPose(mover, Vec3(0, 5, 10), QuatIdentity());
    const std::vector<PhysicsEvent> away = w.Step(kStep);
    EXPECT_EQ(CountEvents(away, PhysicsEventType::ContactEnded, mover), 1);
    EXPECT_EQ(CountEvents(away, PhysicsEventType::TriggerExited, mover), 1);
    w.SetPose(mover, Vec3(0.0f), QuatIdentity());
    const std::vector<PhysicsEvent> back = w.Step(kStep);
    EXPECT_EQ(CountEvents(back, PhysicsEventType::TriggerEntered, mover), 1);
    const std::vector<ContactPoint> again = startPoints(back);
    ASSERT_EQ(again.size(), points.size());
    // The same pose has to give the same points to the last bit, so nothing remembered from the
    // first contact may show in them.
    EXPECT_EQ(std::memcmp(again.data(), points.data(), points.size() * sizeof(ContactPoint)), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(w.Step(kStep).empty());

    // The volume taken away from under the standing mover.
    w.SetPose(volume, Vec3(0, 1, 10), QuatIdentity());
    // The mover itself has not moved since the last step; the exit has to be noticed from the
    // volume's move alone.
    EXPECT_EQ(CountEvents(w.Step(kStep), PhysicsEventType::TriggerExited, mover), 1);
    EXPECT_TRUE(w.Step(kStep).empty());
}

TEST(PhysicsQuery, RayHonoursQueryMaskAndTriggerChoiceOnly) {
    PhysicsWorld w;
    const BodyId ground = Ground(w);
    const BodyId sensor = Make(w, BodyType::Static, Vec3(0, 2, 0), {AsTrigger(Box(Vec3(2, 1, 2)))}, 5);
    // Layer 3 collides with nothing in the matrix; a query asking for it still sees it.
    const BodyId loner = Make(w, BodyType::Static, Vec3(5, 1, 0), {Box(Vec3(1, 1, 1))}, 3);
    // The loop includes layer 3 against itself, so the matrix leaves it no partner at all.
    for (int i = 0; i < kPhysicsLayerCount; ++i)
        w.SetLayersCollide(3, i, false);

    struct Case {
        Vec3 origin;
        uint32_t mask;
        bool triggers;
        // An empty id stands for "no hit expected"; below, it converts to false and is compared
        // with the query's result.
        BodyId expect;
        float distance;
    } cases[] = {
        {{0, 10, 0}, (1u << kGround) | (1u << 5), true, sensor, 7.5f},
        {{0, 10, 0}, (1u << kGround) | (1u << 5), false, ground, 10.0f},
        {{0, 10, 0}, 1u << 5, false, {}, 0},
        {{0, 10, 0}, 1u << 5, true, sensor, 7.5f},
        {{5, 10, 0}, 1u << 3, false, loner, 8.5f},
        {{5, 10, 0}, 1u << kGround, false, ground, 10.0f},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool found = w.Raycast(c.origin, Vec3(0, -1, 0), 100.0f, c.mask, c.triggers, &hit);
        EXPECT_EQ(found, static_cast<bool>(c.expect)) << c.mask;
        // After a miss there is no hit to look at, and the fields would not mean anything.
        if (!found) continue;
        EXPECT_EQ(hit.body, c.expect) << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
    RayHit none;
    // The ray ends at y = 5, above the sensor's top at 2.5, so nothing is reached although the
    // mask takes in all layers and triggers count.
    EXPECT_FALSE(w.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 5.0f, kAllLayers, true, &none)); // too short
}

TEST(PhysicsQuery, AllHitsOrderedByDistanceThenShapeId) {
    PhysicsWorld w;
    // Created far to near, and two boxes sharing a front face, so neither creation order nor the
    // solver's order can pass for the defined one.
    const BodyId far = Make(w, BodyType::Static, Vec3(0, 0, 9), {Box(Vec3(1, 1, 1))}, 1);
    const BodyId twinA = Make(w, BodyType::Static, Vec3(0, 0, 5), {Box(Vec3(1, 1, 1))}, 1);
    const BodyId twinB = Make(w, BodyType::Static, Vec3(0, 0, 5), {Box(Vec3(1, 1, 1))}, 1);
    const BodyId nearT = Make(w, BodyType::Static, Vec3(0, 0, 2), {AsTrigger(Sphere(0.5f))}, 1);
    // Two shapes in one body, the second moved 2 along z. Each can be hit by itself, so the body
    // appears twice in the list, at 11.5 and 13.5.
    const BodyId compound = Make(w, BodyType::Dynamic, Vec3(0, 0, 12),
                                 {Box(Vec3(1, 1, 1)), Box(Vec3(1, 1, 1), Vec3(0, 0, 2))}, 1);

    // The negative length sets no limit here: the farthest box, 13.5 away, is still found.
    const std::vector<RayHit> hits = w.RaycastAll(Vec3(0, 0, 0), kForward, -1.0f, kAllLayers, true);
    ASSERT_EQ(hits.size(), 6u);
    const BodyId order[] = {nearT, twinA, twinB, far, compound, compound};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(hits[i].body, order[i]) << i;
    EXPECT_LT(hits[4].shape, hits[5].shape);
    EXPECT_NEAR(hits[5].distance, 13.5f, 0.01f);
    // The distances are exactly equal, so the order of the twins really rests on the shape id and
    // not on a tiny difference.
    EXPECT_EQ(hits[1].distance, hits[2].distance);

    // The sweep starts inside the near sphere: reported first at distance 0.
    const std::vector<RayHit> swept = w.SphereCastAll(Vec3(0, 0, 2), 0.25f, kForward, 8.0f, kAllLayers, true);
    // The sphere travels 8 from z = 2. The far box is met after 8.5 - 0.25 - 2 = 6.25, but the
    // compound only after 9.25, so it is left out.
    ASSERT_EQ(swept.size(), 4u);
    EXPECT_EQ(swept[0].body, nearT);
    EXPECT_EQ(swept[0].distance, 0.0f);
    EXPECT_EQ(swept[1].body, twinA);
    EXPECT_EQ(swept[2].body, twinB);
    EXPECT_NEAR(swept[1].distance, 2.25f, 0.02f);
    EXPECT_EQ(swept[3].body, far);
    // Without triggers the near sphere drops out and the three solid boxes remain.
    EXPECT_EQ(w.SphereCastAll(Vec3(0, 0, 2), 0.25f, kForward, 8.0f, kAllLayers, false).size(), 3u);
}

TEST(PhysicsEvents, HandlersMayDestroyAndCreateBodies) {
    PhysicsWorld w;
    const BodyId sensor = Make(w, BodyType::Static, Vec3(0, 0, 0), {AsTrigger(Box(Vec3(4, 4, 4)))}, 3);
    std::vector<BodyId> visitors;
    // The visitors stand 0.5 apart with radius 0.2, so they do not touch each other; the three
    // events are all with the sensor.
    for (int i = 0; i < 3; ++i)
        visitors.push_back(
            Make(w, BodyType::Kinematic, Vec3(static_cast<float>(i) * 0.5f, 0, 0), {Sphere(0.2f)}, 4));

    int handled = 0;
    BodyId spawned;
    // The loop keeps reading the returned list while its body destroys and creates bodies, so
    // those calls must leave the list as it is.
    for (const PhysicsEvent& e : w.Step(kStep)) {
        ++handled;
        EXPECT_EQ(e.type, PhysicsEventType::TriggerEntered);
        if (handled == 1) {
            // Destroy everything named later in the list, and the sensor itself, then add a body.
            w.DestroyBody(visitors[1]);
            w.DestroyBody(visitors[2]);
            w.DestroyBody(sensor);
            spawned = Make(w, BodyType::Kinematic, Vec3(10, 0, 0), {Sphere(0.2f)}, 4);
        } else {
            // The events name bodies by id, which stays a plain value after the body is gone. A
            // handler that goes on to use the body has to ask IsAlive first.
            EXPECT_FALSE(w.IsAlive(e.b.body)); // still readable, though gone
            EXPECT_EQ(e.a.body, sensor);
        }
    }
    EXPECT_EQ(handled, 3);
    EXPECT_TRUE(w.IsAlive(spawned));
    // Left are the first visitor and the spawned body.
    EXPECT_EQ(w.BodyCount(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.Step(kStep).empty());
    w.DestroyBody(visitors[1]); // twice: nothing
    EXPECT_EQ(w.Velocity(visitors[1]), Vec3(0.0f));
}

TEST(PhysicsLayers, MatrixDecidesContactsAndTriggersAtRunTime) {
    PhysicsWorld w;
    const BodyId a = Make(w, BodyType::Kinematic, Vec3(0, 0, 0), {Box(Vec3(1, 1, 1))}, 1);
    const BodyId b = Make(w, BodyType::Kinematic, Vec3(0.5f, 0, 0), {Box(Vec3(1, 1, 1))}, 2);
    const BodyId s = Make(w, BodyType::Static, Vec3(0, 0, 0), {AsTrigger(Box(Vec3(3, 3, 3)))}, kGround);
    w.SetLayersCollide(1, 2, false);
    w.SetLayersTrigger(kGround, 2, false);
    const auto& first = w.Step(kStep);
    EXPECT_EQ(CountEvents(first, PhysicsEventType::ContactStarted, a), 0);
    EXPECT_EQ(CountEvents(first, PhysicsEventType::TriggerEntered, s), 1); // a only
    EXPECT_EQ(CountEvents(first, PhysicsEventType::TriggerEntered, b), 0);

    // Nothing moves between the two steps. Allowing the layers is enough for an overlap that was
    // there all along to be reported at the next step.
    w.SetLayersCollide(1, 2, true);
    w.SetLayersTrigger(kGround, 2, true);
    const auto& second = w.Step(kStep);
    EXPECT_EQ(CountEvents(second, PhysicsEventType::ContactStarted, a), 1);
    EXPECT_EQ(CountEvents(second, PhysicsEventType::TriggerEntered, b), 1);
    // a was inside the sensor from the first step and its layer pair did not change, so it does
    // not enter again.
    EXPECT_EQ(CountEvents(second, PhysicsEventType::TriggerEntered, a), 0); // no repeat
}

TEST(PhysicsBodies, BadInputIsLoggedAndSafe) {
    LogCapture log;
    PhysicsWorld w;
    ShapeDesc mesh;
    mesh.kind = ShapeKind::Mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so 7 makes the whole shape be dropped; the
    // body is still created, without it.
    mesh.indices = {0, 1, 7};
    const BodyId b = Make(w, BodyType::Static, Vec3(0), {mesh}, 40);
    EXPECT_TRUE(w.IsAlive(b));
    EXPECT_EQ(w.Layer(b), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Physics: layer 40 out of range, using 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Physics: shape 1 ignored: index out of range"));
    // A static body does not become kinematic this way; the call has no effect.
    w.SetKinematic(b, true);
    EXPECT_FALSE(w.IsKinematic(b));
    // A step of zero or NaN gives no events and does not count as a step.
    EXPECT_TRUE(w.Step(0.0f).empty());
    EXPECT_TRUE(w.Step(std::nanf("")).empty());
    EXPECT_EQ(w.StepCount(), 0u);
    // A zero direction leads nowhere, so the query finds nothing.
    EXPECT_TRUE(w.RaycastAll(Vec3(0), Vec3(0), 10.0f, kAllLayers, true).empty());
}

TEST(PhysicsBodies, StaticMeshGroundCatchesFallingSphere) {
    PhysicsWorld w;
    ShapeDesc mesh;
    mesh.kind = ShapeKind::Mesh;
    mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Two triangles share the diagonal between corners 0 and 2, and their winding makes both faces
    // look up, towards the falling ball.
    mesh.indices = {0, 2, 1, 0, 3, 2};
    const BodyId ground = Make(w, BodyType::Static, Vec3(0), {mesh}, kGround);
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.position = Vec3(0, 2, 0);
    d.shapes = {Sphere(0.5f)};
    const BodyId ball = w.CreateBody(d);
    int starts = 0;
    for (int i = 0; i < 150; ++i)
        starts += CountEvents(w.Step(kStep), PhysicsEventType::ContactStarted, ground);
    // The ball comes down at x = z = 0, right on the shared diagonal, and still the mesh reports
    // one contact start, not one for each triangle.
    EXPECT_EQ(starts, 1);
    // At rest the centre is one radius above the mesh; 150 steps, 3 s, are ample for a drop of
    // 1.5.
    EXPECT_NEAR(w.Position(ball).y, 0.5f, 0.02f);
    RayHit hit;
    ASSERT_TRUE(w.Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0), 10.0f, 1u << kGround, false, &hit));
    EXPECT_EQ(hit.body, ground);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}
