#include "game/horses/BrushCare.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec3;

namespace {

// A camera 5 m in front of a 2 x 1 m patch of coat on the care layer: the patch covers about
// 250 x 125 pixels round the middle of a 1280 x 720 screen; the top of the screen is empty.
class CareGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::PhysicsStage::Install(world);
        auto& cam = world.CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -5});
        cam.AddComponent<engine::Camera>();
        auto& coat = world.CreateObject("Coat");
        coat.SetLayer(IHorseCare::HORSE_CARE_LAYER);
        coat.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 0.2f});
        auto& other = world.CreateObject("Fence");
        other.transform().SetPosition({0, 2.2f, 0});
        other.AddComponent<engine::BoxCollider>().SetSize({8.0f, 1.0f, 0.2f});
        auto& games = world.CreateObject("Brushing");
        brush = &games.AddComponent<BrushCare>();
        brush->Enable(nullptr);
        ended = IHorseCare::OnHorseCareEnded.Subscribe([this] { ++endCount; });
        progress = IHorseCare::OnHorseCareProgress.Subscribe([this](float v) { progressSeen.push_back(v); });
        world.RunFrame(0.02f);
    }

    InputData At(InputData::InputPhase phase, float x, float y) {
        return InputData(&world, 0, phase, {x, y, 0});
    }

    engine::World world;
    BrushCare* brush = nullptr;
    engine::Subscription ended, progress;
    int endCount = 0;
    std::vector<float> progressSeen;
};

} // namespace

TEST_F(CareGameTest, OnlyMovesFromCoatToCoatCount) {
    ASSERT_TRUE(brush->OnPressDown(At(InputData::InputPhase::PressBegin, 640, 360)));
    for (float x : {660.0f, 680.0f, 700.0f})
        EXPECT_TRUE(brush->OnPressed(At(InputData::InputPhase::Pressed, x, 360)));
    EXPECT_FLOAT_EQ(brush->distanceCompleted, 60.0f);
    // Up over the fence (a collider, but not coat) and back: none of that way counts.
    brush->OnPressed(At(InputData::InputPhase::Pressed, 700, 600));
    brush->OnPressed(At(InputData::InputPhase::Pressed, 700, 700));
    brush->OnPressed(At(InputData::InputPhase::Pressed, 700, 360));
    EXPECT_FLOAT_EQ(brush->distanceCompleted, 60.0f);
    brush->OnPressed(At(InputData::InputPhase::Pressed, 680, 360));
    EXPECT_FLOAT_EQ(brush->distanceCompleted, 80.0f);
    ASSERT_FALSE(progressSeen.empty());
    EXPECT_FLOAT_EQ(progressSeen.back(), 80.0f / 2000.0f);
    EXPECT_EQ(endCount, 0);
}

TEST_F(CareGameTest, AFinishedGamePaysOnceAndStopsListening) {
    brush->brushCompleteDistance = 100.0f;
    brush->OnPressDown(At(InputData::InputPhase::PressBegin, 560, 360));
    bool listening = true;
    for (float x = 580.0f; x <= 740.0f; x += 20.0f)
        listening = brush->OnPressed(At(InputData::InputPhase::Pressed, x, 360)) && listening;
    EXPECT_FALSE(listening);
    EXPECT_EQ(brush->completedCount, 1);
    EXPECT_EQ(endCount, 1);
    EXPECT_GE(progressSeen.back(), 1.0f); // may pass full on the last move; the menu clamps it
    // Switched off: further rubbing is refused and pays nothing.
    EXPECT_FALSE(brush->OnPressDown(At(InputData::InputPhase::PressBegin, 640, 360)));
    EXPECT_FALSE(brush->OnPressed(At(InputData::InputPhase::Pressed, 660, 360)));
    EXPECT_EQ(brush->completedCount, 1);
    EXPECT_EQ(endCount, 1);
}

TEST(RubProgressTest, NoDistanceEndsAtTheFirstRubWithoutDividingByZero) {
    EXPECT_FLOAT_EQ(RubProgress(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(RubProgress(3.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(RubProgress(500.0f, 2000.0f), 0.25f);
}
