// The ridden horse as the player sees and plays it: the rig's parts are the targets of every
// curve of its clips, breeds paint the coat, mane and hooves (and only those), the keyboard rides
// through the same input Controller as the on-screen buttons, and the riding camera's lens drives
// the render camera on its rig.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ContentBuilder.h"
#include "engine/scene/EngineSetup.h"
#include "engine/scene/Prefab.h"
#include "engine/storage/Resources.h"
#include "game/cameras/PlayerCamera.h"
#include "game/looks/HorseCoat.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/HorseSetup.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/RidingSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace {

// Loads the real templates into a fresh world for each test. The world is declared before the
// template library, so it is destroyed after it, and the library never outlives the world it was
// given.
class HorseLooksTest : public ::testing::Test {
protected:
    // Component types are registered before the template library is made, so that the types named
    // in a template are known by the time one is loaded.
    void SetUp() override {
        engine::RegisterEngineComponents();
        engine::RegisterRenderComponents();
        RegisterHorseComponents();
        RegisterRidingComponents();
        engine::InstallEngineStages(world);
        templates = std::make_unique<engine::TemplateLibrary>(
            world, [](std::string_view path) { return engine::Resources::LoadText(path); });
    }

    engine::GameObject& Spawn(const char* path) {
        engine::GameObject* original = templates->Get(path);
        EXPECT_NE(original, nullptr) << path;
        return engine::Instantiate(*original);
    }

    // Puts a horse in the world together with the Controller it reads. The Controller lives on its
    // own object, as the riding screen would hold it, and the fixture keeps a pointer so that
    // tests can press buttons and read the resulting input.
    PlayerController& SpawnHorse() {
        engine::GameObject& rig = Spawn("horse/RidingHorse");
        PlayerController* horse = rig.GetComponent<PlayerController>();
        input = &world.CreateObject("RidingScreen").AddComponent<Controller>();
        horse->Initialize(input, nullptr);
        return *horse;
    }

    engine::World world;
    std::unique_ptr<engine::TemplateLibrary> templates;
    Controller* input = nullptr;
};

} // namespace

TEST_F(HorseLooksTest, EveryCurveOfEveryClipFindsItsPart) {
    // Capturing starts before the horse is spawned, so problems while loading the template count
    // as well as those in the first frame.
    engine::LogCapture log;
    PlayerController& horse = SpawnHorse();
    world.RunFrame(0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    engine::Animator* animator = horse.GetComponentInChildren<engine::Animator>();
    ASSERT_TRUE(animator && animator->runtime() && animator->runtime()->controller());
    // Curve paths are resolved from the animator's own transform, not from the root of the rig, so
    // a renamed or moved part shows up here as a path that finds nothing.
    const engine::Transform* model = &animator->transform();
    std::set<std::string> clips;
    for (const auto& clip : animator->runtime()->controller()->clips) {
        clips.insert(clip->name);
        EXPECT_GT(clip->curves.size(), 10u) << clip->name << " moves the legs, neck, head and tail";
        for (const auto& c : clip->curves)
            EXPECT_NE(model->Find(c.binding.path), nullptr) << clip->name << ": " << c.binding.path;
    }
    for (const char* name : {"Idle", "Canter", "Stop", "JumpVertical", "JumpWide", "CourseEndIdle"})
        EXPECT_TRUE(clips.count(name)) << name;
    // Four legs of two segments each, the parts the issue names.
    for (const char* part :
         {"Body/Pose/Torso", "Body/Pose/Neck", "Body/Pose/Neck/Head", "Body/Pose/Neck/Head/EarLeft",
          "Body/Pose/Neck/Mane", "Body/Pose/Tail", "Body/Pose/LegFL/Upper", "Body/Pose/LegFL/Knee/Lower",
          "Body/Pose/LegHR/Knee/Lower"})
        EXPECT_NE(model->Find(part), nullptr) << part;
}

TEST_F(HorseLooksTest, CanteringSwingsTheLegs) {
    PlayerController& horse = SpawnHorse();
    engine::Transform* model = &horse.GetComponentInChildren<engine::Animator>()->transform();
    engine::Transform* foreleg = model->Find("Body/Pose/LegFL");
    engine::Transform* knee = model->Find("Body/Pose/LegFL/Knee");
    ASSERT_TRUE(foreleg && knee);
    input->ExternalMove();
    // The starting extremes lie outside the range of the converted angles, so the first sample
    // replaces both. The knee starts at 0 and records only bends in the positive direction.
    float lowest = 360.0f, highest = -360.0f, kneeBent = 0.0f;
    // A hundred frames of 0.02 s make two seconds of riding, over which the extremes of the swing
    // are collected.
    for (int i = 0; i < 100; ++i) {
        world.RunFrame(0.02f);
        float a = foreleg->localEulerAngles().x;
        // Euler angles may be read as 0 to 360, so a leg swung slightly the other way could appear
        // as 340. Taking off 360 turns that into -20, which keeps the minimum and maximum
        // meaningful.
        if (a > 180.0f) a -= 360.0f;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        float k = knee->localEulerAngles().x;
        if (k > 180.0f) k -= 360.0f;
        kneeBent = std::max(kneeBent, k);
    }
    EXPECT_LT(lowest, -15.0f) << "the foreleg reaches forward (" << lowest << ".." << highest << ")";
    EXPECT_GT(highest, 15.0f) << "and pushes back";
    EXPECT_GT(kneeBent, 45.0f) << "the knee folds while the leg swings forward";
}

// One breed to paint and whether its horn should be showing afterwards.
struct BreedCase {
    HorseRace race;
    bool horn;
};

// Each round paints a new rig and sorts its renderers by the name of their shared material, which
// tells the part's role, while the colour is read from the material actually drawn. The saddle
// acts as the control: it must be found exactly once and must not have taken the coat colour.
TEST_F(HorseLooksTest, BreedsPaintCoatManeAndHoovesOnly) {
    for (const BreedCase& c : {BreedCase{HorseRace::hanoverianBlack, false},
                               BreedCase{HorseRace::unicorn, true}, BreedCase{HorseRace::undef, false}}) {
        engine::GameObject& rig = Spawn("horse/RidingHorse");
        HorseCoat* coat = rig.GetComponentInChildren<HorseCoat>();
        ASSERT_NE(coat, nullptr);
        const int painted = coat->Apply(c.race);
        EXPECT_GT(painted, 20);
        const CoatColours want = HorseCoat::ColoursFor(c.race);
        // Counting the matches keeps the loop from passing emptily: if the material names changed,
        // no colour would be compared, but these counts would stay at 0 and fail.
        int seenCoat = 0, seenSaddle = 0;
        for (engine::MeshRenderer* r : rig.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const std::string& name = r->sharedMaterial()->name;
            if (name == HorseCoat::kCoatMaterial) {
                EXPECT_EQ(r->drawnMaterial().color, want.coat);
                ++seenCoat;
            } else if (name == HorseCoat::kManeMaterial) {
                EXPECT_EQ(r->drawnMaterial().color, want.mane);
            } else if (name == HorseCoat::kHoofMaterial) {
                EXPECT_EQ(r->drawnMaterial().color, want.hoof);
            } else if (name == "saddle") {
                EXPECT_NE(r->drawnMaterial().color, want.coat);
                ++seenSaddle;
            }
        }
        EXPECT_GT(seenCoat, 10);
        EXPECT_EQ(seenSaddle, 1);
        EXPECT_EQ(rig.transform().Find("Model/Body/Pose/Neck/Head/Horn")->gameObject().activeSelf(), c.horn);
        // Painting one rig leaves the shared materials (and so the next rig) alone.
        EXPECT_NE(engine::MaterialLibrary::Get(HorseCoat::kCoatMaterial)->color, want.coat);
        // The rig is removed before the next breed is spawned, so one painted horse exists at a
        // time.
        world.DestroyImmediate(rig);
    }
    EXPECT_NE(HorseCoat::ColoursFor(HorseRace::hanoverianBlack).coat,
              HorseCoat::ColoursFor(HorseRace::hanoverianWhite).coat);
    // COUNT is not a breed, and it gets the same coat as undef instead of a colour of its own.
    EXPECT_EQ(HorseCoat::ColoursFor(HorseRace::COUNT).coat, HorseCoat::ColoursFor(HorseRace::undef).coat);
}

// Key events are queued and take effect when a frame runs. The checks allow two frames after most
// changes, so they do not depend on whether the keyboard is read before or after the horse's step
// within one frame.
TEST_F(HorseLooksTest, KeysPressTheRidingButtons) {
    SpawnHorse();
    engine::Keyboard& keys = engine::Keyboard::Of(world);
    world.RunFrame(0.02f);

    // Press and release both arrive before the next frame, so the jump must be remembered from the
    // press and not from the key still being down.
    keys.QueueKey(engine::Key::Space, true);
    keys.QueueKey(engine::Key::Space, false);
    world.RunFrame(0.0f); // no movement step: the press waits for one
    EXPECT_TRUE(input->uiJump);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_FALSE(input->uiJump) << "the horse's step took the jump";

    keys.QueueKey(engine::Key::Down, true);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_TRUE(input->extMovement);
    EXPECT_EQ(input->Move, -1.0f);
    // The key stays down over two frames, yet the count is 1: it follows the press and is not
    // raised again by each frame of holding.
    EXPECT_EQ(input->BrakeInputs, 1) << "one press, one brake input, however long it is held";
    keys.QueueKey(engine::Key::Down, false);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_FALSE(input->extMovement);
    EXPECT_EQ(input->Move, 0.0f);

    // A button held on screen is not released by a key the player never pressed.
    input->ExternalMove();
    // Two frames pass with no key down or released, and the on-screen move must still be held
    // after them.
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_TRUE(input->extMovement);
    keys.QueueKey(engine::Key::W, true);
    world.RunFrame(0.02f);
    keys.QueueKey(engine::Key::W, false);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    EXPECT_FALSE(input->extMovement) << "releasing the key ends the move, as a released button does";
}

// Settings pass both ways between the two components on the rig. Field of view and near plane are
// set on the PlayerCamera and must reach the lens during the frame, while the aspect ratio must
// agree with the one the lens reports.
TEST_F(HorseLooksTest, RidingCameraDrivesTheRenderCamera) {
    engine::GameObject& rig = Spawn("cameras/RidingCameraRig");
    PlayerCamera* player = rig.GetComponent<PlayerCamera>();
    engine::Camera* lens = rig.GetComponent<engine::Camera>();
    ASSERT_TRUE(player && lens);
    player->UpdateCameraFieldOfView(47.0f);
    player->nearClipPlane = 0.5f;
    world.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 47.0f);
    EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(player->aspect, lens->aspect());
    EXPECT_EQ(engine::Camera::main(), lens);
}
