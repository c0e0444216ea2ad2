#pragma once
// What a desktop window reports, in the engine's own terms: pointer and finger events in pixels
// from the bottom-left corner, wheel steps, the few keys the game listens to, resizes and the
// wish to quit. The window's event pump calls a sink; the app's sink turns these into input
// (touches, tilt, back, jump and brake keys) so no SDL type leaves engine/platform/sdl.
#include "engine/core/Math.h"

namespace engine {

enum class PlatformKey { Left, Right, Up, Down, A, D, Space, Escape, F11, Enter, Backspace, W, Other };

class PlatformEventSink {
public:
    virtual ~PlatformEventSink() = default;
    // Finger 0 is the mouse's left button; real touch fingers get ids from 1.
    virtual void OnPointerDown(int /*fingerId*/, Vec2 /*position*/) {}
    virtual void OnPointerMove(int /*fingerId*/, Vec2 /*position*/) {}
    virtual void OnPointerUp(int /*fingerId*/, Vec2 /*position*/) {}
    virtual void OnPointerCancel(int /*fingerId*/) {}
    // The mouse moved with no button held (hover).
    virtual void OnMouseHover(Vec2 /*position*/) {}
    // Positive steps: wheel away from the user (zoom in).
    virtual void OnWheel(float /*steps*/, Vec2 /*position*/) {}
    virtual void OnKey(PlatformKey /*key*/, bool /*down*/) {}
    // Text typed on the keyboard (UTF-8), for input fields.
    virtual void OnText(const char* /*utf8*/) {}
    virtual void OnResized(int /*width*/, int /*height*/) {}
    // The window lost or regained the player (minimised, hidden).
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuitRequested() {}
};

} // namespace engine
