/*
 * Runs a RenderStage against a NullRenderBackend that records frames instead of drawing, then
 * checks what was recorded: mesh order and materials, lines, particles, batches and world labels.
 * The fixture hooks the stage into a World and adds one camera, so a test only has to create
 * objects, call Frame() and read the backend. A change to the world shows in the backend after the
 * next Frame(), which is why several tests run one before and one after the change. Mesh, line and
 * particle draws are read from the first camera pass, labels from the separate UI list.
 */
#include "engine/render/RenderStage.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/WorldText.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class RenderStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static state that outlives a test, so it is put back first; the pixel
        // heights in the label test count on a screen 720 high.
        Screen::Reset();
        world.AddStage(stage);
        GameObject& cam = world.CreateObject("Camera");
        // Unrotated, the camera looks along +z, so an object's depth is its z plus 10: z = 5 is 15
        // away, and z = -30 is 20 behind.
        cam.transform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
    }

    GameObject& Box(const char* name, Vec3 pos, Color color = {1, 1, 1, 1}, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject(name, parent);
        go.transform().SetPosition(pos);
        go.AddComponent<MeshFilter>().SetMesh(MeshLibrary::Get("Box"));
        // material() gives this renderer a material of its own, so colouring one box leaves the
        // others alone. Alpha also picks the path: below 1 the box is drawn as transparent, and at
        // 0 it is left out.
        go.AddComponent<MeshRenderer>().material().color = color;
        return go;
    }
    void Frame() { world.RunFrame(0.02f, 0.02f); }

    // The order of these members matters. The stage is built on the backend, and destruction runs
    // in reverse, so the world goes first, then the stage registered with it, then the backend.
    NullRenderBackend backend;
    RenderStage stage{backend};
    World world;
    Camera* camera = nullptr;
};

TEST_F(RenderStageTest, DrawsWhatTheCameraSeesOpaqueFirstThenTransparentFarToNear) {
    // Created nearest first, so the expected order can't come from creation order. The depths are
    // 5 for the near glass, 10 for the far glass and 15 for the wall: the wall leads although it
    // is farthest, because opaque meshes go before transparent ones.
    Box("Near glass", {0, 0, -5}, {1, 1, 1, 0.5f});
    Box("Wall", {0, 0, 5});
    Box("Far glass", {0, 0, 0}, {1, 1, 1, 0.5f});
    Box("Behind", {0, 0, -30});
    // This box and the next two stand in view at depth 10, so each can be missing for one reason
    // only: zero alpha, a disabled renderer, or a layer the camera masks out.
    Box("Invisible", {1, 0, 0}, {1, 1, 1, 0.0f});
    Box("Off", {2, 0, 0}).GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject& hiddenLayer = Box("Other layer", {-1, 0, 0});
    hiddenLayer.SetLayer(5);
    // Bit n of the mask stands for layer n. Clearing bit 5 hides that layer and keeps the rest,
    // including the layer the other boxes are on.
    camera->cullingMask = ~(1u << 5);
    Frame();
    EXPECT_EQ(backend.framesDrawn(), 1);
    EXPECT_EQ(backend.DrawnObjectNames(), (std::vector<std::string>{"Wall", "Far glass", "Near glass"}));
}

TEST_F(RenderStageTest, SharedMaterialChangesEveryUserUntilOneTakesItsOwnCopy) {
    auto shared = std::make_shared<Material>("Paint", Color{1, 0, 0, 1});
    GameObject& a = Box("A", {-1, 0, 0});
    GameObject& b = Box("B", {1, 0, 0});
    a.GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    b.GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
    // Written after both renderers took the material, so both see it. The material() call on B
    // then splits off a copy, and the later yellow reaches only A; B's green must not leak back
    // into the shared material either.
    shared->color = {0, 0, 1, 1};
    b.GetComponent<MeshRenderer>()->material().color = {0, 1, 0, 1};
    shared->color = {1, 1, 0, 1};
    Frame();
    const auto& meshes = backend.lastFrame().passes.at(0).meshes;
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].material.color, (Color{1, 1, 0, 1}));
    EXPECT_EQ(meshes[1].material.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(shared->color, (Color{1, 1, 0, 1}));
}

TEST_F(RenderStageTest, LinesAndParticlesReachTheFrameInWorldSpace) {
    GameObject& lineObject = world.CreateObject("Line");
    lineObject.transform().SetPosition({0, 1, 0});
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    // With local points the object's own transform is applied on the way to the frame: (2, 0, 0)
    // on an object at (0, 1, 0) arrives as (2, 1, 0).
    line.useWorldSpace = false;
    line.SetPositionCount(3);
    line.SetPosition(0, {0, 0, 0});
    line.SetPosition(1, {1, 0, 0});
    line.SetPosition(2, {2, 0, 0});
    line.SetPosition(7, {9, 9, 9}); // out of range: ignored
    // Colours are sampled once per point. The middle one of three evenly spaced points sits at
    // 0.5, halfway from red to blue, which gives (0.5, 0, 0.5).
    line.colorGradient = Gradient::FromTo({1, 0, 0, 1}, {0, 0, 1, 1});
    ParticleSystem& ps = world.CreateObject("Dust").AddComponent<ParticleSystem>();
    // The burst is emitted within the single frame that follows, and all 15 particles are still
    // alive when that frame is recorded.
    ps.burstCount = 15;
    ps.Play();
    Frame();
    const CameraPass& pass = backend.lastFrame().passes.at(0);
    ASSERT_EQ(pass.lines.size(), 1u);
    EXPECT_EQ(pass.lines[0].points[2], Vec3(2, 1, 0));
    EXPECT_EQ(pass.lines[0].colors[1], (Color{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(pass.particles.size(), 15u);
    EXPECT_EQ(ps.playCount(), 1);
    EXPECT_EQ(ps.emittedCount(), 15);
}

TEST_F(RenderStageTest, StaticBatchingMergesByLookAndKeepsEveryTriangle) {
    GameObject& scenery = world.CreateObject("Scenery");
    scenery.transform().SetPosition({0, -1, 0});
    for (int i = 0; i < 6; ++i)
        Box("Post", {static_cast<float>(i) - 3.0f, 0, 0}, {1, 1, 1, 1}, &scenery.transform());
    for (int i = 0; i < 3; ++i)
        Box("Bush", {static_cast<float>(i), 0, 3}, {0, 1, 0, 1}, &scenery.transform());
    Box("Lonely", {0, 0, 6}, {1, 0, 1, 1}, &scenery.transform());
    Frame();
    const size_t before = backend.lastDrawCalls();
    size_t trianglesBefore = 0;
    for (const MeshDraw& d : backend.lastFrame().passes[0].meshes)
        trianglesBefore += d.mesh->triangleCount();

    // Children that look the same are merged: six white posts and three green bushes make 9 merged
    // parts in 2 batches. The lone magenta box has no partner and stays as it is, so 10 draw calls
    // become 2 + 1 = 3.
    const StaticBatching::Result r = StaticBatching::Combine(scenery);
    EXPECT_EQ(r.merged, 9);
    EXPECT_EQ(r.batches, 2);
    Frame();
    EXPECT_EQ(before, 10u);
    EXPECT_EQ(backend.lastDrawCalls(), 3u);
    size_t trianglesAfter = 0;
    Bounds posts{};
    for (const MeshDraw& d : backend.lastFrame().passes[0].meshes) {
        trianglesAfter += d.mesh->triangleCount();
        // Picks the posts' batch by its colour. The post centres run from x = -3 to 2, and half a
        // box width of 0.5 on either side gives bounds of -3.5 to 2.5.
        if (d.material.color == Color{1, 1, 1, 1}) posts = d.mesh->bounds();
    }
    EXPECT_EQ(trianglesAfter, trianglesBefore);
    // Stored relative to the root, drawn with the root's transform: the posts keep their place.
    EXPECT_NEAR(posts.min.x, -3.5f, 1e-4f);
    EXPECT_NEAR(posts.max.x, 2.5f, 1e-4f);
    // Column 3 of the matrix is the translation, so this is the y = -1 of the Scenery root.
    EXPECT_NEAR(backend.lastFrame().passes[0].meshes[1].model[3].y, -1.0f, 1e-5f);
    // Merged solids stay solids (drawn without inner faces); one open part makes the batch open.
    for (const MeshDraw& d : backend.lastFrame().passes[0].meshes)
        EXPECT_TRUE(d.mesh->closed);
    GameObject& open = world.CreateObject("Open");
    // Both parts share one blue look, so they must land in a single batch even though the plane is
    // not a closed mesh.
    Box("Solid", {0, 0, 0}, {0, 0, 1, 1}, &open.transform());
    Box("Flat", {0, 0, 2}, {0, 0, 1, 1}, &open.transform())
        .GetComponent<MeshFilter>()
        ->SetMesh(MeshLibrary::Get("Plane"));
    ASSERT_EQ(StaticBatching::Combine(open).batches, 1);
    Frame();
    // Scenery is still in the world and still drawn, so the count looks at blue meshes only.
    int openBatches = 0;
    for (const MeshDraw& d : backend.lastFrame().passes[0].meshes)
        if (d.material.color == Color{0, 0, 1, 1}) openBatches += d.mesh->closed ? 0 : 1;
    EXPECT_EQ(openBatches, 1);
}

TEST_F(RenderStageTest, NoCameraIsNotedOnceAndTheNullBackendRefusesScreenshots) {
    // Capturing starts before the camera goes off, so it covers both frames: two frames without a
    // camera must leave one Info line between them, not one each.
    LogCapture log;
    camera->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(backend.lastFrame().passes.empty());
    EXPECT_FALSE(stage.SaveScreenshot(world, "/tmp/never.png"));
    EXPECT_TRUE(log.Contains("null renderer has no pixels"));
}

// A headless run that reads nothing from the picture builds none of it; a test asks for it.
TEST_F(RenderStageTest, ABackendThatKeepsNoFramesGetsOnlyACount) {
    Box("Wall", {0, 0, 5});
    backend.SetKeepFrames(false);
    Frame();
    EXPECT_EQ(backend.framesDrawn(), 1);
    EXPECT_TRUE(backend.lastFrame().passes.empty());
    EXPECT_EQ(backend.lastDrawCalls(), 0u);
    // Switched between two frames of the same stage, so the setting has to be honoured frame by
    // frame rather than fixed at the start.
    backend.SetKeepFrames(true);
    Frame();
    EXPECT_EQ(backend.framesDrawn(), 2);
    EXPECT_EQ(backend.DrawnObjectNames(), (std::vector<std::string>{"Wall"}));
}

// A label in the world is drawn where the camera sees its point, centred there, sized by its
// distance, under the UI, and not at all behind the camera, off the camera's layers or too far.
TEST_F(RenderStageTest, WorldLabelsStandWhereTheCameraSeesThemAndShrinkWithDistance) {
    // Returns the label by reference, so a caller can still set its outline or layer before the
    // frame is drawn.
    auto label = [&](const char* name, Vec3 pos, const char* text) -> WorldText& {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(pos);
        WorldText& t = go.AddComponent<WorldText>();
        t.text = text;
        t.height = 1.0f;
        return t;
    };
    label("Near", {1, 0, 0}, "1");
    label("Far", {0, 0, 10}, "22").outlineColor = {0, 0, 0, 1};
    label("Behind", {0, 0, -20}, "3");
    // At depth 510 a one-metre line covers about 720 / (2 * 510 * tan 30°) = 1.2 pixels, too small
    // to be drawn.
    label("Tiny", {0, 0, 500}, "4");
    label("Hidden", {0, 0, 0}, "5").gameObject().SetLayer(5);
    label("Empty", {0, 0, 0}, "");
    camera->cullingMask = ~(1u << 5);
    Frame();
    const auto& items = backend.lastUi().items;
    // The far label (four outline copies and its face) first, then the near one.
    ASSERT_EQ(items.size(), 6u);
    for (const UiDrawItem& item : items)
        EXPECT_EQ(item.kind, UiDrawKind::Text);
    // Items 0 to 3 are the outline copies, so the face at index 4 is painted over them.
    EXPECT_EQ(items[4].text, "22");
    EXPECT_EQ(items[0].color, (Color{0, 0, 0, 1}));
    const UiDrawItem& near = items[5];
    EXPECT_EQ(near.text, "1");
    const Vec3 at = camera->WorldToScreenPoint({1, 0, 0});
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre of the quad.
    EXPECT_NEAR((near.corners[0].x + near.corners[2].x) * 0.5f, at.x, 0.5f);
    EXPECT_NEAR((near.corners[0].y + near.corners[2].y) * 0.5f, at.y, 2.0f);
    // Ten metres away a one-metre line covers 720 / (2 * 10 * tan 30°) = 62 pixels; twenty, 31.
    EXPECT_NEAR(near.fontPixelSize, 62.0f, 1.0f);
    EXPECT_NEAR(items[4].fontPixelSize, 31.0f, 1.0f);
    // Switched off, it is gone the next frame.
    world.Find("Near")->GetComponent<WorldText>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(backend.lastUi().items.size(), 5u);
}

} // namespace
