#pragma once
// The drawn benchmarks' window: an offscreen SDL window (llvmpipe without a GPU) with the GL
// backend, no vsync, the screen size set from it. Empty when this machine opens no GL window.
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderBackend.h"

#include <cstdlib>
#include <memory>

struct OffscreenGl {
    std::unique_ptr<engine::sdl::SdlWindow> window;
    std::unique_ptr<engine::gl::GlRenderBackend> backend;
};

inline OffscreenGl OpenOffscreenGl() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::sdl::WindowOptions o;
    o.vsync = false;
    OffscreenGl gl;
    gl.window = engine::sdl::SdlWindow::Open(o);
    if (!gl.window) return gl;
    gl.backend = engine::gl::GlRenderBackend::Create();
    if (gl.backend) engine::Screen::SetSize(gl.window->width(), gl.window->height());
    return gl;
}
