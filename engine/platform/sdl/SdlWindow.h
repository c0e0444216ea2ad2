#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, its event pump and full
// screen. Owned by the app for the whole run; the GL backend must be destroyed before it. Sizes
// are drawable pixels (they differ from window points on high-density screens).
#include "engine/platform/PlatformEvents.h"

#include <memory>
#include <string>

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Hoofline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

class SdlWindow {
public:
    // Null (with a log line saying why) when no video driver or no GL 3.3 context is available.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Delivers every waiting event to the sink; F11 toggles full screen here as well as being
    // reported. Returns false once the window was asked to close.
    bool PumpEvents(PlatformEventSink& sink);
    void Present();
    void ToggleFullscreen();
    bool fullscreen() const { return m_fullscreen; }
    // True when buffer swaps wait for the display (then the frame loop needs no pacing).
    bool vsync() const { return m_vsync; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The SDL video driver in use ("x11", "wayland", "offscreen").
    const std::string& driver() const { return m_driver; }
    // Seconds since SDL started, from the high-resolution counter.
    static double Seconds();

private:
    SdlWindow() = default;
    void RefreshSize();
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    int m_width = 0, m_height = 0;
    int m_pointsHeight = 0;
    float m_pixelScaleX = 1.0f, m_pixelScaleY = 1.0f;
    bool m_fullscreen = false;
    bool m_vsync = false;
    bool m_open = true;
    bool m_mouseDown = false;
    std::string m_driver;
};

} // namespace engine::sdl
