// The editor camera: where it stands when the editor opens, the heading steps, the pan limits and
// the glide, and the one- and two-finger gestures of its input listener.
#include "EditorFixture.h"
#include "game/cameras/PlayerCamera.h"
#include "game/editor/SceneCameraTool.h"

namespace {

using namespace editortest;

class EditorCamera : public EditorFixture {
protected:
    EditorCameraHandler& cam() { return *EditorSession::instance->camHandler.get(); }
    engine::Transform& anchor() { return cam().cameraOptionsParent->transform(); }
};

TEST_F(EditorCamera, OpensAtTheLargestDistanceOfTheNormalViewAndTurnsInEightSteps) {
    OpenEditor();
    EXPECT_FALSE(cam().isVerticalView());
    EXPECT_NEAR(cam().playerCamera->CurrentTargetDistance(), cam().normalCamOptions->CamOptions.MaxDistance,
                0.5f);

    cam().Rotate(false);
    EXPECT_EQ(cam().currentRotation(), 7);
    EXPECT_NEAR(anchor().eulerAngles().y, 315.0f, 1e-3f);
    cam().Rotate(true);
    for (int i = 0; i < 8; ++i)
        cam().Rotate(true);
    EXPECT_EQ(cam().currentRotation(), 0);

    // An authored count of none cannot divide by zero.
    cam().possibleRotations = 0;
    cam().Rotate(true);
    EXPECT_EQ(cam().currentRotation(), 0);
}

TEST_F(EditorCamera, PanningStopsAtTheMovementExtentAndAGlideAgainstItStaysThere) {
    OpenEditor();
    for (int i = 0; i < 50; ++i) {
        cam().Move({1e6f, 0, 1e6f});
        Frames(1);
    }
    EXPECT_NEAR(anchor().position().x, 35.0f, 1e-3f);
    EXPECT_NEAR(anchor().position().z, 45.0f, 1e-3f);
    cam().Move({500.0f, 0, 0}, false); // let go: it glides on, against the limit
    Frames(120);
    EXPECT_NEAR(anchor().position().x, 35.0f, 1e-3f);
    EXPECT_NEAR(anchor().position().z, 45.0f, 1e-3f);
    EXPECT_EQ(cam().lastChange(), engine::Vec3(0.0f)) << "the glide has died out";
}

TEST_F(EditorCamera, AFingerThatHardlyMovesIsATapForTheToolsAndADragPansTheGroundAlong) {
    OpenEditor();
    SceneEditorObject* a = Place("vertical", 5, 5);
    Tap(-10, -10); // the start point: selected, the camera stays
    const engine::Vec3 before = anchor().position();
    engine::Input& input = engine::Input::Of(world);
    const engine::Vec2 p = Screen(5, 5);
    input.QueueTouchDown(0, p);
    Frames(1);
    input.QueueTouchMove(0, p + engine::Vec2(3, 2)); // well below 2 % of the screen height
    Frames(1);
    input.QueueTouchUp(0, p + engine::Vec2(3, 2));
    Frames(2);
    EXPECT_EQ(tools().CurrentSelected(), a);
    EXPECT_EQ(anchor().position(), before);

    // A real drag over empty ground pans: the ground follows the finger (the anchor goes the other way).
    Finger({{-20, 20}, {-20, 0}});
    EXPECT_GT(anchor().position().z, before.z + 1.0f);
    EXPECT_EQ(tools().CurrentSelected(), a) << "a pan selects nothing";
}

TEST_F(EditorCamera, ClosingTwoFingersZoomsOutAndLiftingOneGoesOnPanningWithoutAJump) {
    OpenEditor();
    auto& tool = *engine::Camera::main()
                      ->gameObject()
                      .GetComponentInParent<EditorSession>()
                      ->editorParts->GetComponentInChildren<SceneCameraTool>();
    engine::Input& input = engine::Input::Of(world);
    // Zoom in first, so there is room to zoom out again.
    cam().playerCamera->wishedDistance = 25.0f;
    Frames(60);
    const float start = cam().playerCamera->CurrentTargetDistance();
    input.QueueTouchDown(1, {400, 360});
    input.QueueTouchDown(2, {880, 360});
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input.QueueTouchMove(1, {400.0f + 15.0f * i, 360});
        input.QueueTouchMove(2, {880.0f - 15.0f * i, 360});
        Frames(1);
    }
    EXPECT_TRUE(tool.zooming());
    Frames(30);
    EXPECT_GT(cam().playerCamera->CurrentTargetDistance(), start + 1.0f);

    // The first finger lifts: the second one pans on from where it is.
    input.QueueTouchUp(1, {550, 360});
    Frames(1);
    EXPECT_EQ(tool.validMoveID(), 2);
    EXPECT_EQ(tool.validZoomID(), -1);
    const engine::Vec3 before = anchor().position();
    input.QueueTouchMove(2, {731, 360});
    Frames(1);
    EXPECT_LT(glm::length(anchor().position() - before), 1.0f) << "no jump from the old finger's position";
    input.QueueTouchUp(2, {731, 360});
    Frames(1);
    EXPECT_EQ(tool.validMoveID(), -1);
}

} // namespace
