/*
 * Checks the paddock from its angle arithmetic up to a full herd. Build makes a paddock from
 * rectangles and a horse template, and AddHorse then fills it with horses. Tests of a single
 * movement call Step on one horse, so durations and positions can be worked out by hand; the long
 * run at the end advances the whole world instead. A fixed seed keeps the random choices
 * repeatable.
 */
#include "game/horses/Paddock.h"
#include "game/horses/Horse.h"
#include "game/horses/HorsesSetup.h"
#include "game/horses/MoveData.h"
#include "game/horses/PaddockHorse.h"

#include "game/core/BaseContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

// w becomes the x scale and h the z scale of an area object, so h is a depth on the ground and not
// a height.
struct Area {
    float x, z, w, h; // centre and size
};

// A paddock with the given areas and a horse template without animation (idles end on a timer).
class PaddockTest : public ::testing::Test {
protected:
    // Call this first in a test, since paddock is null until then. The root stays inactive until
    // the template, areas and random source are set.
    void Build(const std::vector<Area>& areas, uint64_t seed = 7) {
        RegisterStableComponents(); // copies of the horse template are made by component name
        random.Seed(seed);
        root = &world.CreateObject("Paddock");
        root->SetActive(false);
        auto& holder = world.CreateObject("Areas", &root->transform());
        for (const Area& a : areas) {
            auto& o = world.CreateObject("Area", &holder.transform());
            o.transform().SetPosition({a.x, 0.0f, a.z});
            o.transform().SetLocalScale({a.w, 1.0f, a.h});
        }
        // The template stands at the centre of the first area, or at the origin without areas, and
        // the first horse is expected on that spot.
        auto& tmpl = world.CreateObject("HorseTemplate", &root->transform());
        tmpl.transform().SetPosition(
            {areas.empty() ? 0.0f : areas[0].x, 0.0f, areas.empty() ? 0.0f : areas[0].z});
        auto& horse = tmpl.AddComponent<Horse>();
        auto& ph = tmpl.AddComponent<PaddockHorse>();
        ph.horse = &horse;
        ph.idleFallbackDuration = 2.0f;
        paddock = &root->AddComponent<Paddock>();
        paddock->horseTemplate = &tmpl;
        paddock->areas = &holder;
        paddock->random = &random;
        root->SetActive(true);
    }

    const HorseInfo& Info(const std::string& id) {
        // A deque keeps references to its elements valid when more are appended, so infos handed
        // out earlier survive later calls; a vector could move them.
        HorseInfo& h = infos.emplace_back();
        h.id = id;
        h.horseRace = HorseRace::mustang;
        return h;
    }

    engine::World world;
    engine::Random random;
    engine::GameObject* root = nullptr;
    Paddock* paddock = nullptr;
    std::deque<HorseInfo> infos;
};

// Height is ignored, so distances are measured on the ground plane alone.
float Ground(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

TEST(MoveDataTest, AnglesAndTheShortWayRound) {
    // Full turns are added or taken away: 190 - 360 = -170 and -540 + 360 = -180. The lower end,
    // -180, stays as it is.
    EXPECT_FLOAT_EQ(MoveData::LimitAngle(190.0f), -170.0f);
    EXPECT_FLOAT_EQ(MoveData::LimitAngle(-540.0f), -180.0f);
    // Angles run from +z towards +x and ignore height: the 5 in y changes nothing.
    EXPECT_FLOAT_EQ(MoveData::CalculateAngle({0, 0, 0}, {0, 5, 3}), 0.0f);
    EXPECT_FLOAT_EQ(MoveData::CalculateAngle({0, 0, 0}, {2, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(MoveData::CalculateAngle({1, 0, 1}, {1, 0, 1}), 90.0f); // no direction: atan2(0, 0)
    EXPECT_FLOAT_EQ(MoveData(Vec3(0), 170.0f).DiffAngle(-170.0f), 20.0f);
    // As plain numbers 170 and -170 are 340 apart. After the call they may differ by 20 at most,
    // so blending between them takes the short way across 180.
    MoveData start(Vec3(0), 170.0f), target(Vec3(0), -170.0f);
    MoveData::OptimizeMoveAngles(start, target, -170.0f, 0.0f, 20.0f / 90.0f);
    EXPECT_LE(std::fabs(start.rot - target.rot), 20.0f + 1e-4f);
    EXPECT_EQ(MoveData::GetTurnDirection(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MoveData::GetTurnDirection(2.0f, 1.0f), -1.0f);
    EXPECT_EQ(MoveData::GetTurnDirection(2.0f, 2.0f), 0.0f);
}

TEST_F(PaddockTest, FirstHorseOnTheTemplateOthersApart) {
    Build({{0, 0, 10, 10}});
    paddock->AddHorse(Info("a"));
    paddock->AddHorse(Info("b"));
    paddock->AddHorse(Info("c"));
    const auto horses = paddock->LiveHorses();
    ASSERT_EQ(horses.size(), 3u);
    EXPECT_NEAR(Ground(horses[0]->GetPosition(), {0, 0, 0}), 0.0f, 1e-5f);
    // Every pair is compared once; 1.5 is the least distance between horses when they are added.
    for (size_t i = 0; i < horses.size(); ++i)
        for (size_t j = i + 1; j < horses.size(); ++j)
            EXPECT_GE(Ground(horses[i]->GetPosition(), horses[j]->GetPosition()), 1.5f);
    EXPECT_EQ(horses[1]->horseComp()->gameObject().name(), "horse_paddockHorse_mustang");
    // The second removal finds no such id and returns false, and the other horses stay.
    EXPECT_TRUE(paddock->RemoveHorse("b"));
    EXPECT_FALSE(paddock->RemoveHorse("b"));
    EXPECT_EQ(paddock->GetHorse("b"), nullptr);
    EXPECT_NE(paddock->GetHorse("c"), nullptr);
}

TEST_F(PaddockTest, LargerAreasAreDrawnByTheirSize) {
    // The areas measure 4 and 16, so about 1000 of the 5000 draws should hit the small one and
    // 4000 the large one. They lie on opposite sides of x = 0, so the sign of x tells them apart.
    Build({{-10, 0, 2, 2}, {10, 0, 4, 4}});
    int small = 0, large = 0;
    for (int i = 0; i < 5000; ++i)
        (paddock->GetRandPosition(Vec3(0), nullptr, true, true).x < 0.0f ? small : large)++;
    EXPECT_NEAR(static_cast<double>(large) / small, 4.0, 0.5);
}

TEST_F(PaddockTest, NoCandidateAreaFallsBackToAllAndNoAreaGivesZero) {
    Build({{0, 0, 4, 4}});
    // An origin far outside every band still finds a spot in the paddock.
    const Vec3 p = paddock->GetRandPosition({50, 0, 50}, nullptr, false, false);
    EXPECT_TRUE(paddock->IsInside(p));
    // With no areas left the result has to be zero; the origin passed in is not zero, so returning
    // it unchanged would fail.
    paddock->areaData.clear();
    EXPECT_EQ(paddock->GetRandPosition({1, 0, 1}, nullptr, false, false), Vec3(0));
}

TEST_F(PaddockTest, AWalkTakesItsLengthOverSpeedPlusHalfTheAcceleration) {
    Build({{0, 0, 20, 20}});
    paddock->AddHorse(Info("a"));
    PaddockHorse& h = *paddock->LiveHorses()[0];
    h.SetToTarget({0, 0, 0}, 0.0f);
    h.MoveTo({0, 0, 6});
    // Six units at speed 1 take 6 seconds, and speeding up over half a second costs half of that
    // time, 0.25, on top.
    EXPECT_FLOAT_EQ(h.moveDurationSmooth, 6.0f + 0.25f);
    float t = 0.0f;
    const float dt = 0.01f;
    float atAcceleration = -1.0f;
    // The limit of 10 seconds ends the loop if the walk never arrives.
    while (h.state == PaddockHorse::State::move && t < 10.0f) {
        h.Step(dt);
        t += dt;
        // Samples the position once, with -1 meaning not yet taken. The small tolerance is there
        // because fifty additions of 0.01 may fall just short of 0.5.
        if (atAcceleration < 0.0f && t >= 0.5f - 1e-4f) atAcceleration = h.GetPosition().z;
    }
    EXPECT_NEAR(t, 6.25f, 0.02f);
    EXPECT_NEAR(atAcceleration, 0.25f, 0.02f); // half a second covers half of it at full speed
    EXPECT_NEAR(h.GetPosition().z, 6.0f, 1e-5f);
    // A walk of no length arrives at once and never divides by zero.
    h.MoveTo(h.GetPosition());
    h.Step(dt);
    EXPECT_EQ(h.state, PaddockHorse::State::idle);
    EXPECT_TRUE(std::isfinite(h.GetPosition().z));
}

TEST_F(PaddockTest, ATurnGoesTheShortWay) {
    Build({{0, 0, 20, 20}});
    paddock->AddHorse(Info("a"));
    PaddockHorse& h = *paddock->LiveHorses()[0];
    h.SetToTarget({0, 0, 0}, 170.0f);
    h.rotationInfoStand.rotateSpeed = 40.0f;
    h.Rotate(-170.0f);
    // The short way from 170 to -170 is 20 degrees, at 40 degrees a second half a second; the long
    // way, 340 degrees, would take 8.5.
    EXPECT_FLOAT_EQ(h.rotationDuration, 0.5f);
    h.Step(0.25f);
    // Halfway lies at 180, which may also come out as -180, so the expected value takes the sign
    // of the stored angle.
    EXPECT_NEAR(MoveData::LimitAngle(h.curData.rot), 180.0f * (h.curData.rot > 0 ? 1.0f : -1.0f), 0.01f);
    // Together 0.55 seconds, more than the turn needs: the horse must end on the target angle and
    // not beyond it.
    h.Step(0.3f);
    EXPECT_EQ(h.state, PaddockHorse::State::idle);
    EXPECT_NEAR(MoveData::LimitAngle(h.curData.rot), -170.0f, 1e-3f);
}

TEST_F(PaddockTest, AWalkerTurnsToAStandingHorseWhichDoesNotReact) {
    Build({{0, 0, 20, 20}});
    paddock->AddHorse(Info("walker"));
    paddock->AddHorse(Info("stander"));
    PaddockHorse& walker = *paddock->LiveHorses()[0];
    PaddockHorse& stander = *paddock->LiveHorses()[1];
    // The stander is in the middle of the walker's straight path from z = -5 to 5.
    walker.SetToTarget({0, 0, -5}, 0.0f);
    stander.SetToTarget({0, 0, 0}, 90.0f);
    walker.MoveTo({0, 0, 5});
    for (int i = 0; i < 600 && walker.state == PaddockHorse::State::move; ++i)
        walker.Step(0.02f);
    EXPECT_EQ(walker.state, PaddockHorse::State::targetRotation);
    // The walker has to break off about 2 units or more before the stander. Only the walker is
    // stepped, so a change in the stander could come only from the walker's step.
    EXPECT_LT(walker.GetPosition().z, -2.0f + 0.05f);
    EXPECT_EQ(stander.state, PaddockHorse::State::idle);
    EXPECT_FLOAT_EQ(stander.curData.rot, 90.0f);
}

// Ten horses for ten minutes of game time: every frame each horse is inside the paddock's
// areas and no two stand on top of each other.
TEST_F(PaddockTest, TenHorsesStayInsideAndApartForTenMinutes) {
    // The rectangles touch at z = 3 and z = -3, and the last is narrower. A straight line between
    // two inside points can therefore leave the paddock: from (8, -3) to (5, -7) the middle, (6.5,
    // -5), is outside.
    Build({{0, 0, 16, 6}, {0, 5, 16, 4}, {0, -5, 10, 4}}, 2024);
    for (int i = 0; i < 10; ++i)
        paddock->AddHorse(Info("h" + std::to_string(i)));
    // The list is taken once and reused in every frame, which holds because no horse is added or
    // removed during the run.
    const auto horses = paddock->LiveHorses();
    ASSERT_EQ(horses.size(), 10u);
    float closest = 1e9f;
    int walks = 0;
    std::vector<PaddockHorse::State> last(horses.size(), PaddockHorse::State::idle);
    const float dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 10 * 60 * 30; ++frame) {
        world.RunFrame(dt);
        for (size_t i = 0; i < horses.size(); ++i) {
            const Vec3 p = horses[i]->transform().position();
            ASSERT_TRUE(paddock->IsInside(p, 0.01f))
                << "horse " << i << " left the paddock at frame " << frame;
            // Counts a walk when a horse enters the move state, not for every frame it spends
            // there.
            if (horses[i]->state == PaddockHorse::State::move && last[i] != PaddockHorse::State::move)
                ++walks;
            last[i] = horses[i]->state;
            for (size_t j = i + 1; j < horses.size(); ++j)
                closest = std::fmin(closest, Ground(p, horses[j]->transform().position()));
        }
    }
    // Without this check, horses that never moved would pass the other two.
    EXPECT_GT(walks, 50);
    // The limit is lower than the 1.5 required at placement, since moving horses may come somewhat
    // closer to each other.
    EXPECT_GE(closest, 1.2f);
}
