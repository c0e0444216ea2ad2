// One rendered frame of a riding-sized scene at 1280x720 with the GL backend in an offscreen SDL
// window (llvmpipe on machines without a GPU): arena, fences, trees, eight obstacles, a
// grandstand with a crowd, a horse of fifteen parts, hoof dust and a UI. Counters report the
// draw calls and triangles of the frame. The frame is timed to glFinish (no buffer swap).
#include "engine/core/World.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStage.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/gl/GlRenderBackend.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace engine;

namespace {

// Times a rendered frame through the GL backend, with static scenery batched or not and shadows on
// or off. Build opens the window, then creates backend, stage and world, and fills the world with
// scenery, a horse, dust and a UI callback. RunFrame draws a few untimed frames, then times the
// world's frame together with the backend's Finish. Member order matters: destruction runs in
// reverse, so the subscription and world go before the stage, the stage before the backend it was
// given, and the window last.
struct Scene {
    std::unique_ptr<sdl::SdlWindow> window;
    std::unique_ptr<gl::GlRenderBackend> backend;
    std::unique_ptr<RenderStage> stage;
    std::unique_ptr<World> world;
    Subscription ui;
    int staticRenderers = 0;

    // The mesh name doubles as the object name. Position, angles and scale are local to the
    // parent, and the returned object lets a caller adjust the renderer afterwards.
    GameObject& Part(const char* mesh, Transform* parent, Vec3 pos, Vec3 scale, Color color,
                     Vec3 euler = {}) {
        GameObject& go = world->CreateObject(mesh, parent);
        go.transform().SetLocalPosition(pos);
        go.transform().SetLocalEulerAngles(euler);
        go.transform().SetLocalScale(scale);
        go.AddComponent<MeshFilter>().SetMesh(MeshLibrary::Get(mesh));
        go.AddComponent<MeshRenderer>().material().color = color;
        return go;
    }

    // Returns false when there is no window or no backend; the later members are then still null,
    // so the caller must not go on to use the scene.
    bool Build(bool batch) {
        // Has to come before the window is opened, since SDL reads the variable when it starts its
        // video system. A driver already chosen in the environment is kept.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        sdl::WindowOptions o;
        // With vsync on, the display's refresh rate could hold the frame back and hide its real
        // cost.
        o.vsync = false;
        window = sdl::SdlWindow::Open(o);
        if (!window) return false;
        backend = gl::GlRenderBackend::Create();
        if (!backend) return false;
        Screen::SetSize(window->width(), window->height());
        stage = std::make_unique<RenderStage>(*backend);
        world = std::make_unique<World>();
        world->AddStage(*stage);
        GameObject& cam = world->CreateObject("Camera");
        cam.transform().SetPosition({0, 3.5f, -9});
        cam.transform().SetLocalEulerAngles({14, 0, 0});
        cam.AddComponent<Camera>().fieldOfView = 55;
        world->CreateObject("Sun").AddComponent<Light>();
        world->Find("Sun")->transform().SetLocalEulerAngles({50, -35, 0});

        GameObject& scenery = world->CreateObject("Scenery");
        // Whatever hangs below Scenery is handed to the static batching, so only parts that stay
        // still belong here.
        Transform* s = &scenery.transform();
        const Color white{1, 1, 1, 1}, grass{0.49f, 0.79f, 0.35f, 1}, sand{0.91f, 0.81f, 0.58f, 1};
        // Flat ground only receives shadows.
        Part("Box", s, {0, -0.05f, 20}, {140, 0.1f, 140}, grass).GetComponent<MeshRenderer>()->castShadows =
            false;
        Part("Box", s, {0, 0, 14}, {22, 0.04f, 44}, sand).GetComponent<MeshRenderer>()->castShadows = false;
        // Thirty posts on each side, 1.5 apart, from z = -7 to 36.5.
        for (int i = 0; i < 30; ++i)
            for (float side : {-11.2f, 11.2f})
                Part("Box", s, {side, 0.45f, -7.0f + i * 1.5f}, {0.14f, 0.9f, 0.14f}, white);
        for (float side : {-11.2f, 11.2f})
            for (float y : {0.35f, 0.75f})
                Part("Box", s, {side, y, 14}, {0.08f, 0.08f, 44}, white);
        for (int t = 0; t < 16; ++t) {
            // Odd trees stand at positive x and even ones at negative x, at a distance of 15, 18
            // or 21. Tree 5 lands at x = 21, z = 13.5.
            const float x = (t % 2 ? 1.0f : -1.0f) * (15.0f + static_cast<float>(t % 3) * 3.0f);
            const float z = -4.0f + static_cast<float>(t) * 3.5f;
            Part("Cylinder", s, {x, 1, z}, {0.5f, 1, 0.5f}, {0.54f, 0.35f, 0.2f, 1});
            Part("Sphere", s, {x, 3, z}, {2.8f, 2.8f, 2.8f}, {0.25f, 0.6f, 0.23f, 1});
        }
        const Color poles[4] = {{0.91f, 0.2f, 0.18f, 1},
                                {0.18f, 0.44f, 0.84f, 1},
                                {0.95f, 0.7f, 0.16f, 1},
                                {0.18f, 0.66f, 0.31f, 1}};
        // Obstacles alternate sides every 4.5 along z: number 3 is at x = 3, z = 17.5. Each has 2
        // posts and 15 bar pieces, 17 renderers in all.
        for (int o2 = 0; o2 < 8; ++o2) {
            GameObject& ob = world->CreateObject("Obstacle", s);
            ob.transform().SetLocalPosition({(o2 % 2 ? 3.0f : -3.0f), 0, 4.0f + o2 * 4.5f});
            for (float side : {-1.6f, 1.6f})
                Part("RoundedBox", &ob.transform(), {side, 0.7f, 0}, {0.25f, 1.4f, 0.5f}, poles[o2 % 4]);
            // Each bar is five short cylinders, turned 90 degrees about z to lie along x. Odd
            // pieces are white and even ones take the post colour of the next obstacle.
            for (int bar = 0; bar < 3; ++bar)
                for (int k = 0; k < 5; ++k)
                    Part("Cylinder", &ob.transform(), {-1.2f + k * 0.6f, 0.4f + bar * 0.35f, 0},
                         {0.1f, 0.3f, 0.1f}, k % 2 ? white : poles[(o2 + 1) % 4], {0, 0, 90});
        }
        // Each row is 0.5 higher than the last and seats 30 boxes. Adding the row to the seat
        // shifts the colours by one per row, so they do not line up in columns.
        for (int row = 0; row < 5; ++row) {
            Part("Box", s, {-17, 0.4f + row * 0.5f, 14 + row * 0.0f}, {2, 0.5f, 24}, {0.7f, 0.7f, 0.75f, 1});
            for (int seat = 0; seat < 30; ++seat)
                Part("Box", s, {-16.6f, 1.0f + row * 0.5f, 3.0f + seat * 0.8f}, {0.35f, 0.5f, 0.3f},
                     poles[(seat + row) % 4]);
        }
        // Counted before Combine, so both variants report the same number of separate parts. The
        // loops above give 2 + 60 + 4 + 32 + 136 + 155 = 389.
        staticRenderers = static_cast<int>(scenery.GetComponentsInChildren<MeshRenderer>().size());
        if (batch) StaticBatching::Combine(scenery);

        // The horse has its own root outside Scenery, so its parts are not passed to Combine.
        GameObject& horse = world->CreateObject("Horse");
        horse.transform().SetPosition({0.5f, 0, 1});
        const Color coat{0.63f, 0.38f, 0.18f, 1}, dark{0.36f, 0.21f, 0.1f, 1};
        Transform* h = &horse.transform();
        Part("Capsule", h, {0, 1.25f, 0}, {0.7f, 0.8f, 0.75f}, coat, {90, 0, 0});
        Part("Capsule", h, {0, 1.75f, 0.75f}, {0.3f, 0.45f, 0.3f}, coat, {35, 0, 0});
        Part("RoundedBox", h, {0, 2.1f, 1.05f}, {0.26f, 0.26f, 0.55f}, coat, {20, 0, 0});
        for (float x : {-0.08f, 0.08f})
            Part("Box", h, {x, 2.3f, 0.95f}, {0.05f, 0.12f, 0.04f}, coat);
        Part("Box", h, {0, 1.9f, 0.55f}, {0.06f, 0.5f, 0.3f}, dark, {35, 0, 0});
        Part("Cylinder", h, {0, 1.3f, -0.85f}, {0.1f, 0.3f, 0.1f}, dark, {-30, 0, 0});
        // Two cylinders for each of the four legs, 8 of the 15 parts.
        for (float x : {-0.2f, 0.2f})
            for (float z : {-0.55f, 0.55f}) {
                Part("Cylinder", h, {x, 0.7f, z}, {0.15f, 0.22f, 0.15f}, coat);
                Part("Cylinder", h, {x, 0.25f, z}, {0.11f, 0.22f, 0.11f}, dark);
            }
        ParticleSystem& dust = world->CreateObject("Dust", h).AddComponent<ParticleSystem>();
        // The long lifetime and zero speed, together with the zero time steps of the benchmark,
        // keep the dust the same from frame to frame.
        dust.startLifetime = 100.0f;
        dust.burstCount = 120;
        dust.startSpeed = 0.0f;
        dust.shapeRadius = 0.6f;
        dust.startColor = {0.85f, 0.75f, 0.55f, 0.7f};
        dust.Play();

        // Runs each time the stage builds its UI, so the list is filled anew as part of the timed
        // frame. The result is kept in a member because the subscription has to outlast Build.
        ui = stage->onBuildUi.Subscribe([](UiDrawList& list) {
            for (int i = 0; i < 12; ++i) {
                UiDrawItem q;
                const float x = 20.0f + static_cast<float>(i) * 60.0f;
                q.corners[0] = {x, 640};
                q.corners[1] = {x, 690};
                q.corners[2] = {x + 50, 690};
                q.corners[3] = {x + 50, 640};
                q.color = {1, 1, 1, 0.8f};
                list.items.push_back(q);
            }
            float y = 600;
            for (const char* t : {"00:42.17", "Faults 4", "Coins 120", "Round 2", "Tap to jump!"}) {
                UiDrawItem text;
                text.kind = UiDrawKind::Text;
                // Only the two corners that give the horizontal span, 900 to 1260, are set; the
                // baseline places the text vertically. Successive lines are at y = 600, 556, 512,
                // 468 and 424.
                text.corners[0] = {900, y};
                text.corners[3] = {1260, y};
                text.baseline = {900, y + 10};
                text.text = t;
                text.fontPixelSize = 36;
                text.color = {1, 1, 1, 1};
                list.items.push_back(text);
                y -= 44;
            }
        });
        return true;
    }
};

void RunFrame(benchmark::State& state, bool batch) {
    Scene scene;
    if (!scene.Build(batch)) {
        // Marks the run as failed rather than ending the program, and returns before the timed
        // loop touches the missing backend.
        state.SkipWithError("no GL window");
        return;
    }
    // Set before the warm-up, so those frames already draw in the mode being measured.
    scene.backend->SetShadows(state.range(0) != 0);
    for (int i = 0; i < 3; ++i)
        scene.world->RunFrame(0.0f, 0.0f); // uploads, glyphs, first frame
    // Waits for the warm-up work, which would otherwise spill into the first timed frame.
    scene.backend->Finish();
    for (auto _ : state) {
        // Zero time steps mean nothing moves or ages, so each iteration draws the same picture.
        scene.world->RunFrame(0.0f, 0.0f);
        // GL calls may return before the drawing is done; without this wait the figure would
        // mostly show the cost of submitting it.
        scene.backend->Finish();
    }
    // These describe the last frame drawn, which stands for the others because the scene does not
    // change.
    state.counters["draw_calls"] = static_cast<double>(scene.backend->lastDrawCalls());
    state.counters["shadow_calls"] = static_cast<double>(scene.backend->lastStats().shadowDrawCalls);
    state.counters["triangles"] = static_cast<double>(scene.backend->lastStats().triangles);
    state.counters["static_parts"] = scene.staticRenderers;
}

void BM_RenderedFrame1280x720(benchmark::State& state) {
    RunFrame(state, true);
}
void BM_RenderedFrame1280x720_Unbatched(benchmark::State& state) {
    RunFrame(state, false);
}

} // namespace

// Wall time is reported because waiting for the GPU, or for a software renderer's threads, would
// hardly show in this thread's CPU time.
BENCHMARK(BM_RenderedFrame1280x720)
    ->ArgName("shadows")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Runs with shadows only, so its counterpart is the shadows:1 run of the batched benchmark.
BENCHMARK(BM_RenderedFrame1280x720_Unbatched)
    ->ArgName("shadows")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
