// Draws small scenes with the real GL backend in an offscreen SDL window (ctest sets
// SDL_VIDEODRIVER=offscreen) and checks the pixels. Skipped where no GL context can be made.
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/storage/Resources.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class GlRenderBackendTest : public ::testing::Test {
protected:
    static constexpr int kW = 320, kH = 180;

    void SetUp() override {
        sdl::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        window = sdl::SdlWindow::Open(o);
        if (!window) GTEST_SKIP() << "no GL window on this machine";
        backend = gl::GlRenderBackend::Create();
        ASSERT_TRUE(backend);
        Screen::SetSize(window->width(), window->height());
        stage = std::make_unique<RenderStage>(*backend);
        world = std::make_unique<World>();
        world->AddStage(*stage);
        GameObject& cam = world->CreateObject("Camera");
        cam.transform().SetPosition({0, 1, -6});
        camera = &cam.AddComponent<Camera>();
        camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
        GameObject& sun = world->CreateObject("Sun");
        sun.transform().SetLocalEulerAngles({90, 0, 0}); // straight down
        sun.AddComponent<Light>();
    }
    void TearDown() override {
        world.reset();
        stage.reset();
        backend.reset();
        window.reset();
        Screen::Reset();
    }

    GameObject& Add(const char* mesh, Vec3 pos, Vec3 scale, Color color) {
        GameObject& go = world->CreateObject(mesh);
        go.transform().SetPosition(pos);
        go.transform().SetLocalScale(scale);
        go.AddComponent<MeshFilter>().SetMesh(MeshLibrary::Get(mesh));
        go.AddComponent<MeshRenderer>().material().color = color;
        return go;
    }
    void Draw() {
        world->RunFrame(0.02f, 0.02f);
        pixels = backend->ReadPixels(w, h);
    }
    // Pixel from the top-left, like the PNG.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<sdl::SdlWindow> window;
    std::unique_ptr<gl::GlRenderBackend> backend;
    std::unique_ptr<RenderStage> stage;
    std::unique_ptr<World> world;
    Camera* camera = nullptr;
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
};

TEST_F(GlRenderBackendTest, DrawsTheSceneWhereScreenMathPutsIt) {
    GameObject& box = Add("Box", {1.5f, 1, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Draw();
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    const Vec3 s = camera->WorldToScreenPoint(box.transform().position());
    const Rgb centre = At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    EXPECT_GT(centre.r, 90);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    const Rgb corner = At(2, 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 255);
    // The mirror side of the screen shows only sky: left and right are not swapped.
    const Rgb mirror = At(kW - 1 - static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    EXPECT_EQ(mirror.b, 255);
    EXPECT_EQ(backend->lastDrawCalls(), backend->lastStats().shadowDrawCalls + 1);
}

// A round library shape only a few pixels across is drawn from its coarse version; near, or a
// shape without one, it keeps its own triangles.
TEST_F(GlRenderBackendTest, RoundShapesSmallOnScreenAreDrawnCoarse) {
    struct Case {
        const char* mesh;
        float scale;
        const char* drawn;
    };
    backend->SetShadows(false);
    for (const Case& c : {Case{"Sphere", 1.0f, "Sphere"}, Case{"Sphere", 0.05f, "SphereLow"},
                          Case{"Capsule", 0.05f, "CapsuleLow"}, Case{"Cylinder", 1.0f, "Cylinder"},
                          Case{"RoundedBox", 0.05f, "RoundedBoxLow"}, Case{"Box", 0.05f, "Box"}}) {
        GameObject& go = Add(c.mesh, {0, 1, -3}, Vec3(c.scale), {1, 1, 1, 1});
        Draw();
        EXPECT_EQ(backend->lastStats().triangles, MeshLibrary::Get(c.drawn)->triangleCount())
            << c.mesh << " at scale " << c.scale;
        go.SetActive(false);
    }
    EXPECT_LT(MeshLibrary::Get("RoundedBoxLow")->triangleCount(),
              MeshLibrary::Get("RoundedBox")->triangleCount());
    EXPECT_TRUE(MeshLibrary::Get("RoundedBoxLow")->closed);
}

TEST_F(GlRenderBackendTest, TheSunCastsShadowsOnlyWhenTheyAreOn) {
    Add("Box", {0, -0.05f, 3}, {20, 0.1f, 20}, {1, 1, 1, 1});
    GameObject& blocker = Add("Box", {0, 1.5f, 1}, {0.8f, 0.1f, 0.8f}, {1, 1, 1, 1});
    // The ground straight below the blocker (the camera looks under it).
    const Vec3 below = camera->WorldToScreenPoint({0, 0, 1.0f});
    const int px = static_cast<int>(below.x), py = kH - 1 - static_cast<int>(below.y);
    (void)blocker;
    backend->SetShadows(false);
    Draw();
    const int lit = At(px, py).g;
    backend->SetShadows(true);
    Draw();
    const int shaded = At(px, py).g;
    EXPECT_LT(shaded, lit - 40) << "lit " << lit << " shaded " << shaded;
}

// A picture with four coloured quarters, written by the renderer itself, comes back the right way
// round as a texture on a quad facing the camera and as a UI image.
TEST_F(GlRenderBackendTest, TexturesReadTheRightWayRoundOnMeshesAndInTheUi) {
    const auto root =
        std::filesystem::temp_directory_path() / ("hoofline_gl_textures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "textures");
    auto quarter = [](Vec2 a, Vec2 b, Color c) {
        UiDrawItem q;
        q.corners[0] = a;
        q.corners[1] = {a.x, b.y};
        q.corners[2] = b;
        q.corners[3] = {b.x, a.y};
        q.color = c;
        return q;
    };
    const float hw = kW / 2.0f, hh = kH / 2.0f;
    {
        camera->SetEnabled(false);
        Subscription paint = stage->onBuildUi.Subscribe([&](UiDrawList& ui) {
            ui.items.push_back(quarter({0, 0}, {hw, hh}, {1, 0, 0, 1}));   // bottom left red
            ui.items.push_back(quarter({hw, 0}, {kW, hh}, {0, 1, 0, 1}));  // bottom right green
            ui.items.push_back(quarter({0, hh}, {hw, kH}, {0, 0, 1, 1}));  // top left blue
            ui.items.push_back(quarter({hw, hh}, {kW, kH}, {1, 1, 1, 1})); // top right white
        });
        Draw();
        ASSERT_TRUE(backend->SaveScreenshot((root / "textures" / "quarters.png").string()));
        camera->SetEnabled(true);
    }
    Resources::AddRoot(root);
    // A quad in front of the camera, unlit, filling the middle of the view.
    GameObject& quad = Add("Quad", {0, 1, -3}, {2, 2, 1}, {1, 1, 1, 1});
    Material& m = quad.GetComponent<MeshRenderer>()->material();
    m.texture = "textures/quarters.png";
    m.lit = false;
    Subscription ui = stage->onBuildUi.Subscribe([&](UiDrawList& list) {
        UiDrawItem image = quarter({0, 0}, {40, 40}, {1, 1, 1, 1});
        image.texture = "quarters"; // a sprite name: found as textures/quarters.png
        list.items.push_back(image);
    });
    Draw();
    const Vec3 c = camera->WorldToScreenPoint({0, 1, -3});
    const int cx = static_cast<int>(c.x), cy = kH - 1 - static_cast<int>(c.y);
    const int d = 20;
    auto expect = [&](int x, int y, Rgb want, const char* where) {
        const Rgb p = At(x, y);
        EXPECT_NEAR(p.r, want.r, 40) << where;
        EXPECT_NEAR(p.g, want.g, 40) << where;
        EXPECT_NEAR(p.b, want.b, 40) << where;
    };
    expect(cx - d, cy + d, {255, 0, 0}, "mesh bottom left");
    expect(cx + d, cy + d, {0, 255, 0}, "mesh bottom right");
    expect(cx - d, cy - d, {0, 0, 255}, "mesh top left");
    expect(cx + d, cy - d, {255, 255, 255}, "mesh top right");
    expect(5, kH - 5, {255, 0, 0}, "ui bottom left");
    expect(35, kH - 35, {255, 255, 255}, "ui top right");
    std::filesystem::remove_all(root);
}

TEST_F(GlRenderBackendTest, LinesAndParticlesShowWithTheirColours) {
    LineRenderer& line = world->CreateObject("Line").AddComponent<LineRenderer>();
    line.positions = {{-2, 2, 0}, {2, 2, 0}};
    line.SetWidth(0.3f);
    line.SetColor({1, 1, 0, 1});
    ParticleSystem& ps = world->CreateObject("Sparkles").AddComponent<ParticleSystem>();
    ps.gameObject().transform().SetPosition({0, 0, 0});
    ps.startSpeed = 0.0f;
    ps.shapeRadius = 0.0f;
    ps.startSize = 1.0f;
    ps.startLifetime = 10.0f;
    ps.startColor = ps.endColor = {1, 0, 1, 1};
    ps.Emit(1);
    Draw();
    const Vec3 onLine = camera->WorldToScreenPoint({0, 2, 0});
    const Rgb l = At(static_cast<int>(onLine.x), kH - 1 - static_cast<int>(onLine.y));
    EXPECT_GT(l.r, 200);
    EXPECT_GT(l.g, 200);
    EXPECT_LT(l.b, 60);
    const Vec3 onParticle = camera->WorldToScreenPoint({0, 0, 0});
    const Rgb p = At(static_cast<int>(onParticle.x), kH - 1 - static_cast<int>(onParticle.y));
    EXPECT_GT(p.r, 200);
    EXPECT_LT(p.g, 60);
    EXPECT_GT(p.b, 200);
}

TEST_F(GlRenderBackendTest, UiQuadsAndTextDrawOnTopAndScreenshotsArePng) {
    Add("Box", {0, 1, 0}, {3, 3, 1}, {1, 0, 0, 1});
    Subscription sub = stage->onBuildUi.Subscribe([](UiDrawList& ui) {
        UiDrawItem quad;
        quad.corners[0] = {0, 0};
        quad.corners[1] = {0, 30};
        quad.corners[2] = {40, 30};
        quad.corners[3] = {40, 0};
        quad.color = {0, 1, 0, 1};
        ui.items.push_back(quad);
        UiDrawItem text;
        text.kind = UiDrawKind::Text;
        text.corners[0] = {100, 60};
        text.corners[3] = {300, 60};
        text.baseline = {100, 80};
        text.text = "Hoofline ✓";
        text.fontPixelSize = 32;
        text.color = {1, 1, 1, 1};
        ui.items.push_back(text);
    });
    Draw();
    const Rgb uiCorner = At(5, kH - 5);
    EXPECT_EQ(uiCorner.g, 255);
    EXPECT_EQ(uiCorner.r, 0);
    int white = 0;
    for (int y = kH - 120; y < kH - 60; ++y)
        for (int x = 100; x < 300; ++x) {
            const Rgb p = At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    EXPECT_GT(white, 150);
    const auto file =
        std::filesystem::temp_directory_path() / ("hoofline_gl_test-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(backend->SaveScreenshot(file.string()));
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(file);
}

// Text at many sizes (labels shrink to fit, so a ride shows dozens) shares one glyph texture,
// and every size still draws.
TEST_F(GlRenderBackendTest, TextOfManySizesSharesOneGlyphPage) {
    Subscription sub = stage->onBuildUi.Subscribe([](UiDrawList& ui) {
        for (int size = 10; size <= 60; size += 2) {
            UiDrawItem text;
            text.kind = UiDrawKind::Text;
            const float y = static_cast<float>(size * 2);
            text.corners[0] = {10, y};
            text.corners[3] = {310, y};
            text.baseline = {10, y};
            text.text = "Hoofline 0123456789";
            text.fontPixelSize = static_cast<float>(size);
            text.color = {1, 1, 1, 1};
            ui.items.push_back(text);
        }
    });
    Draw();
    const gl::GlRenderStats& stats = backend->lastStats();
    EXPECT_EQ(stats.fontSizes, 26u);
    EXPECT_EQ(stats.glyphPages, 1u);
    EXPECT_LE(stats.glyphBytes, size_t{gl::GlyphPage::kMaxSize} * gl::GlyphPage::kMaxSize);
    int white = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (const Rgb p = At(x, y); p.r > 200 && p.g > 200 && p.b > 200) ++white;
    EXPECT_GT(white, 2000);
}

// A word centred by its measured width is drawn centred: the layout and the renderer agree on
// each style's font and advances (a bold title measured with the synthetic bold of the regular
// file but drawn from the bold cut sat many pixels right of its box's centre).
TEST_F(GlRenderBackendTest, CentredTextInkIsCentredInEveryStyle) {
    struct Case {
        const char* markup;
        bool bold, italic;
        int tolerance; // the italic slant leans the last letter's ink right
    };
    const Case cases[] = {{"Hoofline", false, false, 3},
                          {"<b>Hoofline</b>", true, false, 3},
                          {"<i>Hoofline</i>", false, true, 6},
                          {"<b><i>Hoofline</i></b>", true, true, 6}};
    constexpr float kCentre = kW * 0.5f;
    for (const Case& c : cases) {
        TextLayoutSettings settings;
        settings.fontSize = 40;
        const TextLayoutResult lay = LayoutText(c.markup, settings);
        ASSERT_EQ(lay.lines.size(), 1u);
        const float width = lay.lines[0].width;
        Subscription sub = stage->onBuildUi.Subscribe([&](UiDrawList& ui) {
            UiDrawItem text;
            text.kind = UiDrawKind::Text;
            const float left = kCentre - width * 0.5f;
            text.corners[0] = {left, 60};
            text.corners[3] = {left + width, 60};
            text.baseline = {left, 70};
            text.text = "Hoofline";
            text.bold = c.bold;
            text.italic = c.italic;
            text.fontPixelSize = 40;
            text.color = {1, 1, 1, 1};
            ui.items.push_back(text);
        });
        Draw();
        int inkLeft = kW, inkRight = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (const Rgb p = At(x, y); p.r > 128 && p.g > 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkRight, inkLeft) << c.markup;
        const float leftMargin = static_cast<float>(inkLeft) - (kCentre - width * 0.5f);
        const float rightMargin = (kCentre + width * 0.5f) - static_cast<float>(inkRight + 1);
        EXPECT_NEAR(leftMargin, rightMargin, c.tolerance)
            << c.markup << ": measured " << width << ", ink " << inkLeft << ".." << inkRight;
    }
}

// The edge filter blends the slanted edge of the 3D picture, leaves flat colour exactly as drawn
// and the UI on top crisp (a slanted green quad over the sky keeps a hard edge); it runs only for
// frames with a 3D picture and gives way to multisampling.
TEST_F(GlRenderBackendTest, TheEdgeFilterSmoothsThe3dPictureAndNotTheUi) {
    GameObject& box = Add("Box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    box.transform().SetLocalEulerAngles({0, 0, 20});
    box.GetComponent<MeshRenderer>()->material().lit = false;
    Subscription sub = stage->onBuildUi.Subscribe([](UiDrawList& ui) {
        UiDrawItem quad; // a slanted band in the top-left sky, clear of the box
        quad.corners[0] = {10, kH - 60};
        quad.corners[1] = {30, kH - 10};
        quad.corners[2] = {70, kH - 10};
        quad.corners[3] = {50, kH - 60};
        quad.color = {0, 1, 0, 1};
        ui.items.push_back(quad);
    });
    auto count = [&](int x0, int x1, int y0, int y1, auto&& between) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (between(At(x, y))) ++n;
        return n;
    };
    auto redBlue = [](Rgb p) { return p.r > 40 && p.r < 215 && p.b > 40 && p.b < 215; };
    auto greenBlue = [](Rgb p) { return p.g > 20 && p.g < 235 && p.b > 20 && p.b < 235; };
    backend->SetEdgeFilter(true);
    Draw();
    EXPECT_TRUE(backend->edgeFilter());
    EXPECT_TRUE(backend->lastStats().edgeFilter);
    EXPECT_GT(count(0, kW, 0, kH, redBlue), 40);
    EXPECT_EQ(count(0, 90, 0, 70, greenBlue), 0);
    EXPECT_GT(count(0, 90, 0, 70, [](Rgb p) { return p.g == 255 && p.b == 0; }), 500);
    const Rgb sky = At(kW - 3, kH - 3);
    EXPECT_EQ(sky.r, 0);
    EXPECT_EQ(sky.b, 255);

    box.SetActive(false); // nothing 3D: the frame draws straight into the window
    Draw();
    EXPECT_FALSE(backend->edgeFilter());
    box.SetActive(true);
    backend->SetMultisample(4);
    Draw();
    EXPECT_NE(backend->edgeFilter(), backend->multisample() > 0);
    backend->SetMultisample(0);
    backend->SetEdgeFilter(false);
    Draw();
    EXPECT_FALSE(backend->edgeFilter());
    EXPECT_EQ(count(0, kW, 0, kH, redBlue), 0);
}

// With samples, a slanted edge gets pixels between the two colours; without, it has none.
TEST_F(GlRenderBackendTest, MultisamplingSmoothsEdgesWhenOffered) {
    GameObject& box = Add("Box", {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    box.transform().SetLocalEulerAngles({0, 0, 20});
    box.GetComponent<MeshRenderer>()->material().lit = false;
    auto blended = [&] {
        int between = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (const Rgb p = At(x, y); p.r > 40 && p.r < 215 && p.b > 40 && p.b < 215) ++between;
        return between;
    };
    Draw();
    EXPECT_EQ(blended(), 0);
    backend->SetMultisample(4);
    Draw();
    if (backend->multisample() == 0) GTEST_SKIP() << "this GL offers no multisampling";
    EXPECT_EQ(backend->lastStats().samples, backend->multisample());
    EXPECT_GT(blended(), 40);
    backend->SetMultisample(0);
    Draw();
    EXPECT_EQ(backend->multisample(), 0);
    EXPECT_EQ(blended(), 0);
}

} // namespace
