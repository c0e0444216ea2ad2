#pragma once
// Builds the running game: the player's folder and key-value store, the world with its services
// and facilities, the game's components and the first scene. Restart tears the world down the way
// the platform quits (pause and quit hooks, then a flush) and builds it again on the same folder.
#include "engine/testing/ScenarioHost.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class KeyValueStore;
class PlayerNotices;
class NullRenderBackend;
class OperatingSystem;
class PlatformEventSink;
class PlayerFolder;
class RenderBackend;
class RenderStage;
class SceneManager;
class World;
namespace gl {
class GlRenderBackend;
}
namespace sdl {
class SdlWindow;
}
} // namespace engine

class FrameStats;

struct AppOptions {
    bool headless = false;
    std::string scenario;
    std::string screenshot;
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    bool fresh = false;
    std::string firstScene;
    std::string launchUrl;
    int width = 1280;
    int height = 720;
    int frames = -1;   // window runs: stop after this many frames (-1: until the window closes)
    bool fast = false; // window scenario runs: no pacing to real time
    // The sun's shadow map: on by default with a GPU, off on software GL where it costs a third of
    // the frame; --shadows and --no-shadows decide for themselves.
    std::optional<bool> shadows;
    // Samples per pixel that smooth the 3D picture's edges; unset = 4 with a GPU, none on software
    // GL (there four samples cost three times the frame); --msaa N and --no-msaa decide.
    std::optional<int> multisample;
    // The edge filter smooths the 3D picture's edges in one pass over it where multisampling is
    // off; unset = on with software GL (a fraction of multisampling's cost there), off with a GPU;
    // --edge-filter and --no-edge-filter decide.
    std::optional<bool> edgeFilter;
    bool stats = false; // print frame statistics (FrameStats)
};

class AppHost : public engine::ScenarioHost {
public:
    explicit AppHost(AppOptions options);
    ~AppHost() override;

    bool Start();
    void Stop();

    engine::World& world() override { return *m_world; }
    engine::KeyValueStore& store() override { return *m_store; }
    engine::SceneManager& scenes() override { return *m_scenes; }
    const std::filesystem::path& playerFolder() const override { return m_folder; }
    bool Restart() override;
    float frameTime() const override { return m_frameTime; }
    void SetFrameTime(float seconds) override { m_frameTime = seconds; }
    void RunFrame(float gameDelta, float realDelta) override;

    bool running() const { return m_world != nullptr; }
    const AppOptions& options() const { return m_options; }

    // Window runs: the frame loop on the real clock until the window closes (or --frames).
    void RunWindowLoop();
    // True once the player closed the window.
    bool quitRequested() const { return m_quitRequested; }
    // Draws the world as it is now and writes a PNG; false with a log line when it cannot.
    bool SaveScreenshot(const std::string& path);
    engine::RenderStage& renderStage() { return *m_render; }
    engine::RenderBackend& renderBackend();
    engine::sdl::SdlWindow* window() { return m_window.get(); }

private:
    class WindowEvents;
    bool OpenWindow(bool sizeTheScreen);
    // The world, its services and its first scene; with the platform's parts attached at once, or
    // left to AttachPlatform when the world is made beside the window's opening.
    void MakeWorld(const engine::PlayerFolder& folder, bool attachPlatform);
    // The render stage, the frame statistics and the window's input, on the world.
    void AttachPlatform();
    // The player's folder (or, when it cannot be used, its path for a store in memory) and its
    // store; false when there is no folder at all.
    bool OpenPlayerFolder(std::optional<engine::PlayerFolder>& folder);
    void PumpWindow();
    // Once per run, as soon as the store finds it cannot write (at start or at a failed flush).
    void TellWhenProgressCannotBeSaved();

    static constexpr const char* kProgressNotSavedText = "SAVE_UNAVAILABLE";

    AppOptions m_options;
    std::filesystem::path m_folder;
    std::shared_ptr<engine::KeyValueStore> m_store;
    std::shared_ptr<engine::PlayerNotices> m_notices;
    std::unique_ptr<engine::World> m_world;
    std::unique_ptr<engine::SceneManager> m_scenes;
    float m_frameTime = 0.02f;
    // The platform outlives restarts: the window, its renderer and the render stage stay.
    std::unique_ptr<engine::sdl::SdlWindow> m_window;
    std::unique_ptr<engine::gl::GlRenderBackend> m_gl;
    std::unique_ptr<engine::NullRenderBackend> m_nullRender;
    std::unique_ptr<engine::RenderStage> m_render;
    std::unique_ptr<WindowEvents> m_events;
    std::unique_ptr<FrameStats> m_stats;
    // The device: a simulator in headless runs, the desktop in a window; it outlives restarts.
    std::shared_ptr<engine::OperatingSystem> m_os;
    bool m_quitRequested = false;
    double m_lastPacedFrame = 0.0;
};
