/*
 * Drives the stable scene the way a player would and checks what comes out: taps and drags on a
 * facility, horses moving between boxes and the waiting list, links to the riding side, and rules
 * that show or hide objects. The tap tests share a fixture that builds camera, facility and scene
 * input in one world and feeds them hand-made pointer events. The other tests build a small world
 * of their own. Some changes only take effect when a frame runs, so those tests call RunFrame
 * between the action and the check.
 */
#include "game/horses/Stable.h"
#include "game/cameras/CamControl.h"
#include "game/cameras/CamInterface.h"
#include "game/cameras/CameraTarget.h"
#include "game/cameras/SceneInput.h"
#include "game/horses/ClickTarget.h"
#include "game/horses/DisableBySavegame.h"
#include "game/horses/EnableByProgress.h"
#include "game/horses/FacilityClickable.h"
#include "game/horses/Horse.h"
#include "game/horses/HorsesSetup.h"
#include "game/horses/StableLinks.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/run/IngameUI.h"

#include "game/core/BaseContent.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IScreens.h"
#include "game/start/TestGroupLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsStage.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <deque>

using engine::Vec3;

namespace {

// A click target that counts its taps.
class CountingTarget : public IClickTarget {
public:
    int clicks = 0;
    bool OnClick(IClickable*) override {
        ++clicks;
        return false;
    }
};

// The scene camera over a tappable facility in the middle of the screen, fed by the scene input.
class SceneTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen is reached through static calls, so its state would outlast a test. Resetting
        // it first keeps the pixel positions used below independent of whatever ran before.
        engine::Screen::Reset();
        engine::PhysicsStage::Install(world);
        root = &world.CreateObject("Scene");
        // The root stays inactive until every field below is filled in. Camera, control and input
        // refer to one another, so none of them may wake up while a reference is still null.
        root->SetActive(false);
        auto& rigObj = world.CreateObject("Rig", &root->transform());
        rig = &rigObj.AddComponent<CamInterface>();
        auto& lens = world.CreateObject("Lens", &rigObj.transform());
        rig->cam = &lens.AddComponent<engine::Camera>();
        auto& start = world.CreateObject("Start", &root->transform());
        // The facility keeps its default place, so a start view ten units back on z has it
        // straight ahead.
        start.transform().SetPosition({0, 0, -10});
        auto& view = start.AddComponent<CameraTarget>();
        view.type = CameraTargetType::start;
        auto& ctl = world.CreateObject("Control", &root->transform());
        control = &ctl.AddComponent<CamControl>();
        control->cam = rig;
        control->standardTargets = {&view};
        control->startZoomFactor = 0.0f;
        auto& facility = world.CreateObject("Trailer", &root->transform());
        facility.SetLayer(IClickable::kClickableLayer);
        facility.AddComponent<engine::BoxCollider>().SetSize({4.0f, 4.0f, 1.0f});
        target = &facility.AddComponent<CountingTarget>();
        facility.AddComponent<FacilityClickable>().target = target;
        input = &world.CreateObject("SceneView", &root->transform()).AddComponent<SceneInput>();
        input->sceneCamera = &ctl;
        root->SetActive(true);
        // One frame lets the camera reach its start view before a test taps or reads its goal.
        world.RunFrame(0.02f);
    }

    // Press and current position are separate because a tap is told from a drag by the distance
    // between them. A press at (640, 360) that is now at (840, 360) has travelled 200 pixels;
    // delta is the movement of the last step alone.
    engine::PointerEventData Pointer(engine::Vec2 press, engine::Vec2 now, engine::Vec2 delta = {0, 0}) {
        engine::PointerEventData d;
        d.pressPosition = press;
        d.position = now;
        d.delta = delta;
        return d;
    }

    engine::World world;
    // The world owns the objects behind these pointers, so they are valid only as long as it
    // lives.
    engine::GameObject* root = nullptr;
    CamInterface* rig = nullptr;
    CamControl* control = nullptr;
    CountingTarget* target = nullptr;
    SceneInput* input = nullptr;
};

} // namespace

TEST_F(SceneTapTest, ATapUsesTheFacilityADragMovesTheCamera) {
    const engine::Vec2 centre{640, 360};
    auto down = Pointer(centre, centre);
    input->OnPointerDown(down);
    input->OnTap(down);
    EXPECT_EQ(target->clicks, 1);

    // A drag that starts on the facility pulls the ground along and taps nothing.
    const float goalX = control->targetPosition.pos.x;
    input->OnPointerDown(down);
    input->OnDragBegin(down);
    // The pointer goes from x 640 to 840 in a single step, so the whole way and the last delta are
    // both 200.
    auto moved = Pointer(centre, centre + engine::Vec2{200, 0}, {200, 0});
    input->OnDrag(moved);
    input->OnDragEnd(moved);
    input->OnTap(moved); // the release over the facility: too far from the press to be a tap
    EXPECT_EQ(target->clicks, 1);
    // Pulling the ground to the right means the camera heads left, so its goal x drops. The goal
    // is compared rather than the camera's own position, so no frame has to run first.
    EXPECT_LT(control->targetPosition.pos.x, goalX);

    // Taps are ignored while the camera flies to a view.
    control->SetMode(CamMode::free, CameraTargetType::start, 0.5f);
    // No frame has run since SetMode, so the flight is still under way. Press and release are at
    // the same point, so distance cannot be what rejects this tap.
    input->OnPointerDown(down);
    input->OnTap(down);
    EXPECT_EQ(target->clicks, 1);
}

TEST_F(SceneTapTest, SwitchedOffFacilitiesTakeNoTaps) {
    // The switch is static and covers all facilities at once, not just the one in this scene.
    FacilityClickable::EnableAll(false);
    auto down = Pointer({640, 360}, {640, 360});
    input->OnPointerDown(down);
    input->OnTap(down);
    EXPECT_EQ(target->clicks, 0);
    // Switching on again shows that the same tap now counts, and it also leaves the static switch
    // on for the tests that follow.
    FacilityClickable::EnableAll(true);
    input->OnTap(down);
    EXPECT_EQ(target->clicks, 1);
}

TEST(StableBoxesTest, ABoughtHorseFreesItsBoxForAWaitingOneAtTheEndOfTheFrame) {
    RegisterStableComponents();
    engine::World world;
    auto& building = world.CreateObject("StableBuilding");
    building.SetActive(false);
    std::vector<engine::Ref<Horse>> templates;
    for (int i = 0; i < 2; ++i)
        templates.emplace_back(&world.CreateObject("Box", &building.transform()).AddComponent<Horse>());
    auto& stable = building.AddComponent<Stable>();
    stable.horseTemplates = templates;
    building.SetActive(true);
    // A deque leaves its elements in place when it grows at the end, so the address of each horse
    // handed to the stable stays good while the next is added. A vector could move them.
    std::deque<HorseInfo> infos;
    for (const char* id : {"a", "b", "c"}) {
        HorseInfo& h = infos.emplace_back();
        h.id = id;
        h.raceName = std::string("Race ") + id;
        h.horseRace = HorseRace::mustang;
        stable.AddHorse(h);
    }
    // Three horses meet two boxes: "a" and "b" move in, and "c" is left waiting.
    ASSERT_EQ(stable.waitlist.size(), 1u);
    EXPECT_EQ(stable.GetHorse("a")->gameObject().name(), "Race a");
    EXPECT_TRUE(stable.RemoveHorse("a"));
    EXPECT_EQ(stable.GetHorse("a"), nullptr);
    EXPECT_EQ(stable.GetHorse("c"), nullptr); // not before the end of the frame
    // The freed box is only filled when the frame ends, so "c" has no box until this call.
    world.RunFrame(0.02f);
    EXPECT_NE(stable.GetHorse("c"), nullptr);
    EXPECT_TRUE(stable.waitlist.empty());
    // A waiting horse that is bought leaves the list by its store id too.
    infos[0].storeID = "store_a";
    // Both boxes are now taken by "b" and "c", so "a" has to wait this time.
    stable.AddHorse(infos[0]);
    ASSERT_EQ(stable.waitlist.size(), 1u);
    // The horse's id is still "a"; the match comes from its store id. Leaving the waiting list
    // takes effect at once, with no frame in between.
    EXPECT_TRUE(stable.RemoveHorse("store_a"));
    EXPECT_TRUE(stable.waitlist.empty());
}

// The stable reaches the in-game bar and the course's test areas through the world's services,
// which the bar and the course manager offer while they live.
TEST(StableLinksTest, ReachTheBarAndTheTestAreasThroughTheWorld) {
    engine::World world;
    StableLinks::SwitchTestAreaOff(world); // no course: nothing happens
    StableLinks::SetHudReducedMode(world, true);
    auto& area = world.CreateObject("TestArea");
    auto& editorArea = world.CreateObject("TestAreaEditor");
    auto& manager = world.CreateObject("Course").AddComponent<ObstacleCourseManager>();
    manager.testArea = &area;
    manager.testAreaEditor = &editorArea;
    StableLinks::SwitchTestAreaOff(world);
    EXPECT_FALSE(area.activeSelf());
    EXPECT_FALSE(editorArea.activeSelf());

    auto& barObject = world.CreateObject("IngameUI");
    IngameUI& bar = barObject.AddComponent<IngameUI>();
    // The cast gives the address of the bar's interface part, so the comparison proves that the
    // service is this very bar and not a stand-by default.
    EXPECT_EQ(&GameServices::Get<IIngameBar>(world), static_cast<IIngameBar*>(&bar));
    world.Destroy(barObject);
    // Destroy alone is not enough: the object goes when the frame runs, and the bar's service is
    // withdrawn with it.
    world.RunFrame(0.02f, 0.02f);
    EXPECT_TRUE(GameServices::IsDefault<IIngameBar>(world)) << "the bar withdrew with its object";
}

// The stable reads the test group through the world's services: the start-up's test-group logic
// while it lives, group "B" before it exists and after it is gone.
TEST(EnableByGroupTest, FollowsTheTestGroupLogicAndGroupBWithoutIt) {
    engine::World world;
    // Each call makes a new rule and a new badge, so an earlier answer cannot leak into the next.
    // The holder is already active, so the rule gets its fields after it is added and applies them
    // during the frame.
    auto shownToA = [&world] {
        auto& holder = world.CreateObject("Holder");
        auto& badge = world.CreateObject("Badge");
        auto& rule = holder.AddComponent<EnableByGroup>();
        rule.controlledObjects = {&badge};
        rule.groups = {"A"};
        world.RunFrame(0.02f, 0.02f);
        return badge.activeSelf();
    };
    EXPECT_FALSE(shownToA()) << "no test-group logic: the player is in group B";
    auto& groupsObject = world.CreateObject("Groups");
    groupsObject.AddComponent<TestGroupLogic>().testGroup = "A";
    EXPECT_TRUE(shownToA());
    world.Destroy(groupsObject);
    world.RunFrame(0.02f, 0.02f);
    EXPECT_FALSE(shownToA()) << "the logic withdrew with its object";
}

TEST(EnableByStateTest, InvertModeHidesExactlyInTheListedStates) {
    engine::World world;
    auto& holder = world.CreateObject("Holder");
    holder.SetActive(false);
    auto& shown = world.CreateObject("Badge");
    auto& rule = holder.AddComponent<EnableByState>();
    rule.controlledObjects = {&shown};
    rule.states = {UISystem::UIStateID::horseCare, UISystem::UIStateID::worldMap};
    rule.invertMode = true;
    holder.SetActive(true);
    // Inverted, a listed state hides the badge and an unlisted one shows it: horseCare is listed,
    // ingame is not. Without inversion the listed worldMap shows it.
    rule.Apply(UISystem::UIStateID::horseCare);
    EXPECT_FALSE(shown.activeSelf());
    rule.Apply(UISystem::UIStateID::ingame);
    EXPECT_TRUE(shown.activeSelf());
    rule.invertMode = false;
    rule.Apply(UISystem::UIStateID::worldMap);
    EXPECT_TRUE(shown.activeSelf());
}
