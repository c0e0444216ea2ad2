/*
 * Wraps SDL so that its users see only sizes, a few flags and calls on a PlatformEventSink. Open
 * starts video, then makes the window and then the GL context, and returns null if one of them
 * fails, with the destructor undoing what a half-opened window had. RefreshSize works out the
 * drawable size and the scale from window points to pixels. PumpEvents converts mouse positions
 * with that scale, so it must be refreshed after every size change and before later events are
 * read.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <map>

namespace engine::sdl {

// Defined here so that the header needs no SDL types.
struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // SDL finger ids are large and arbitrary; the game sees small ids from 1 (0 is the mouse).
    std::map<SDL_FingerID, int> fingers;

    // Gives a known finger its id again. An unknown one gets -1, or with create the lowest free
    // id: if 1 and 3 are taken, the new finger becomes 2.
    int FingerFor(SDL_FingerID sdlId, bool create) {
        if (auto it = fingers.find(sdlId); it != fingers.end()) return it->second;
        if (!create) return -1;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& [k, v] : fingers)
                if (v == id) taken = true;
            // Leaves before the loop's ++id, so id is still the free one.
            if (!taken) break;
        }
        fingers[sdlId] = id;
        return id;
    }
};

namespace {

// Goes by key code, which follows the keyboard layout, not by the key's place on the board. The
// system back key counts as Escape and the keypad's Enter as Enter.
PlatformKey KeyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return PlatformKey::Left;
    case SDLK_RIGHT:
        return PlatformKey::Right;
    case SDLK_UP:
        return PlatformKey::Up;
    case SDLK_DOWN:
        return PlatformKey::Down;
    case SDLK_a:
        return PlatformKey::A;
    case SDLK_d:
        return PlatformKey::D;
    case SDLK_w:
        return PlatformKey::W;
    case SDLK_SPACE:
        return PlatformKey::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return PlatformKey::Escape;
    case SDLK_F11:
        return PlatformKey::F11;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return PlatformKey::Enter;
    case SDLK_BACKSPACE:
        return PlatformKey::Backspace;
    default:
        return PlatformKey::Other;
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    // The game does its own touch emulation: SDL must not turn touches into mouse events or back.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL 2 holds the screensaver off unless told otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: no video driver: ") + SDL_GetError());
        return nullptr;
    }
    // The GL attributes must be set before the window is created, as SDL reads them then.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made only after SDL has started, because the destructor quits the same subsystems. From here
    // on, every early return cleans up through it.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->m_handles = std::make_unique<Handles>();
    w->m_handles->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                            SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->m_handles->window) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->m_handles->context = SDL_GL_CreateContext(w->m_handles->window);
    if (!w->m_handles->context) {
        Log::Error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr; // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->m_handles->window, w->m_handles->context);
    // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
    // m_vsync is true only if sync was both asked for and granted.
    w->m_vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (options.vsync && !w->m_vsync) Log::Info("Window: no vertical sync on this display");
    w->m_fullscreen = options.fullscreen;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name may be null, which a std::string can't be built from.
    w->m_driver = driver ? driver : "";
    // The real size can differ from the one asked for, in full screen or on a high-density
    // display.
    w->RefreshSize();
    Log::Info("Window: " + std::to_string(w->m_width) + "x" + std::to_string(w->m_height) + " on " +
              w->m_driver);
    return w;
}

// The context goes before its window and SDL's subsystems last. The checks cover an Open that
// stopped halfway.
SdlWindow::~SdlWindow() {
    if (m_handles) {
        if (m_handles->context) SDL_GL_DeleteContext(m_handles->context);
        if (m_handles->window) SDL_DestroyWindow(m_handles->window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// A 1280x720 window with a 2560x1440 drawable gets a scale of 2 on both axes. Sizes never fall
// below 1, so dividing by them stays valid even if SDL reports 0.
void SdlWindow::RefreshSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(m_handles->window, &pw, &ph);
    SDL_GetWindowSize(m_handles->window, &ww, &wh);
    m_width = pw > 0 ? pw : 1;
    m_height = ph > 0 ? ph : 1;
    m_pointsHeight = wh > 0 ? wh : m_height;
    m_pixelScaleX = ww > 0 ? static_cast<float>(m_width) / static_cast<float>(ww) : 1.0f;
    m_pixelScaleY = wh > 0 ? static_cast<float>(m_height) / static_cast<float>(wh) : 1.0f;
}

bool SdlWindow::PumpEvents(PlatformEventSink& sink) {
    // SDL counts window points from the top; the game counts pixels from the bottom.
    auto toPixels = [this](float x, float y) {
        // With a height of 1440 pixels and a scale of 2, a point 100 below the top becomes 1440 -
        // 200 = 1240.
        return Vec2(x * m_pixelScaleX, static_cast<float>(m_height) - y * m_pixelScaleY);
    };
    auto fingerToPixels = [this](float nx, float ny) {
        // SDL gives finger positions as fractions of the window from 0 to 1, so they scale by the
        // pixel size directly. At a height of 1440, 0.25 from the top becomes 1080.
        return Vec2(nx * static_cast<float>(m_width), (1.0f - ny) * static_cast<float>(m_height));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Nothing sets this back, so all later calls return false as well. Events still
            // waiting are delivered all the same.
            m_open = false;
            sink.OnQuitRequested();
            break;
        case SDL_WINDOWEVENT:
            // SDL can send both events for one resize, so the sink may hear the same size twice.
            // The size is refreshed first so that the sink gets the new one.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                RefreshSize();
                sink.OnResized(m_width, m_height);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Minimising can also take the focus, so the sink may be told false twice in a
                // row.
                sink.OnFocus(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       e.window.event == SDL_WINDOWEVENT_RESTORED) {
                sink.OnFocus(true);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are dropped, here and below, since the
            // fingers report themselves.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            m_mouseDown = true;
            sink.OnPointerDown(0, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so the sink gets no finger 0 up
            // without its down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
                break;
            m_mouseDown = false;
            sink.OnPointerUp(0, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (m_mouseDown)
                sink.OnPointerMove(0,
                                   toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            else
                sink.OnMouseHover(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            // The pointer's position is asked for separately, in window points like the other
            // mouse positions.
            SDL_GetMouseState(&mx, &my);
            // Touchpads and fine wheels give fractions of a step. A flipped direction means the
            // system has reversed the sign, so it is turned back to keep positive as away from the
            // user. Purely sideways scrolling gives 0 and is not reported.
            float steps = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps != 0.0f) sink.OnWheel(steps, toPixels(static_cast<float>(mx), static_cast<float>(my)));
            break;
        }
        case SDL_FINGERDOWN: {
            const int id = m_handles->FingerFor(e.tfinger.fingerId, true);
            sink.OnPointerDown(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = m_handles->FingerFor(e.tfinger.fingerId, false);
            // A finger whose press was never seen has id -1 and is ignored.
            if (id > 0) sink.OnPointerMove(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int id = m_handles->FingerFor(e.tfinger.fingerId, false);
            if (id > 0) {
                sink.OnPointerUp(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
                // Frees the id for the next finger that comes down.
                m_handles->fingers.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // The text lives in e, which the next poll overwrites, so a sink that keeps it must
            // copy it.
            sink.OnText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const PlatformKey key = KeyOf(e.key.keysym.sym);
            // Letters without a PlatformKey still arrive as typed text through SDL_TEXTINPUT.
            if (key == PlatformKey::Other) break;
            const bool down = e.type == SDL_KEYDOWN;
            // Held keys repeat only for editing text.
            if (down && e.key.repeat && key != PlatformKey::Backspace) break;
            if (key == PlatformKey::F11 && down) ToggleFullscreen();
            sink.OnKey(key, down);
            break;
        }
        default:
            break;
        }
    }
    return m_open;
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(m_handles->window);
    // The offscreen driver's swap neither shows nor waits for anything, so queued frames would
    // pile up in the driver (memory climbing, frame times reading low): finish each one here.
    if (m_driver == "offscreen") glFinish();
}

// The flag changes only once SDL has agreed, so after a failure it still matches the window. The
// sink is not called from here; it learns the new size from SDL's own resize event.
void SdlWindow::ToggleFullscreen() {
    const bool want = !m_fullscreen;
    if (SDL_SetWindowFullscreen(m_handles->window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: full screen is not available: ") + SDL_GetError());
        return;
    }
    m_fullscreen = want;
    RefreshSize();
}

double SdlWindow::Seconds() {
    // Both values become double before the division, which keeps the fraction of a second.
    // Subtract two results to time something.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace engine::sdl
