/*
 * Passes window events on to the Input and Keyboard of the world last given to SetWorld; without a
 * world, only a resize and the held tilt flags outlast the event. Pointer and text events go
 * straight through, while the wheel and the tilt keys leave state here. OnWheel presses two pinch
 * fingers and adds up steps, and BeginFrame then moves the fingers and lifts them when the wheel
 * rests. The tilt is worked out again from the two held flags whenever a key, a focus loss or a
 * new world may change it.
 */
#include "engine/platform/DesktopInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Backspace, F11 and Other have no Key: the result is false and out stays unset, so read it only
// after true.
bool KeyboardKey(PlatformKey k, Key& out) {
    switch (k) {
    case PlatformKey::Space:
        out = Key::Space;
        return true;
    case PlatformKey::Up:
        out = Key::Up;
        return true;
    case PlatformKey::Down:
        out = Key::Down;
        return true;
    case PlatformKey::Left:
        out = Key::Left;
        return true;
    case PlatformKey::Right:
        out = Key::Right;
        return true;
    case PlatformKey::A:
        out = Key::A;
        return true;
    case PlatformKey::D:
        out = Key::D;
        return true;
    case PlatformKey::W:
        out = Key::W;
        return true;
    case PlatformKey::Enter:
        out = Key::Enter;
        return true;
    case PlatformKey::Escape:
        out = Key::Escape;
        return true;
    default:
        return false;
    }
}

} // namespace

void DesktopInput::SetWorld(World* world) {
    m_world = world;
    // A pinch belongs to the world its fingers were pressed in, so it must not go on moving or
    // lifting fingers in the new one.
    m_pinch = Pinch{};
    if (!m_world) return;
    Input::Of(*m_world).SetScreenSize(Screen::width(), Screen::height());
    // Called for its side effect: the first call creates the keyboard and adds its frame stage to
    // the world.
    Keyboard::Of(*m_world);
    ApplyTilt();
}

float DesktopInput::tilt() const {
    // Both directions held cancel out: 0.45 - 0.45 = 0, while left alone gives -0.45.
    return (m_right ? kTilt : 0.0f) - (m_left ? kTilt : 0.0f);
}

void DesktopInput::ApplyTilt() {
    if (!m_world) return;
    // Lying flat, screen up, is (0, 0, -1); tipping to the right adds +x.
    Input::Of(*m_world).SetAcceleration({tilt(), 0.0f, -1.0f});
}

void DesktopInput::OnPointerDown(int fingerId, Vec2 position) {
    if (m_world) Input::Of(*m_world).QueueTouchDown(fingerId, position);
}
void DesktopInput::OnPointerMove(int fingerId, Vec2 position) {
    if (m_world) Input::Of(*m_world).QueueTouchMove(fingerId, position);
}
void DesktopInput::OnPointerUp(int fingerId, Vec2 position) {
    if (m_world) Input::Of(*m_world).QueueTouchUp(fingerId, position);
}
void DesktopInput::OnPointerCancel(int fingerId) {
    if (m_world) Input::Of(*m_world).QueueTouchCancel(fingerId);
}

void DesktopInput::OnWheel(float steps, Vec2 position) {
    // One NaN or infinite step would stay in pendingSteps and spoil the spread.
    if (!m_world || !std::isfinite(steps)) return;
    // Only the first event of a pinch sets the centre, so moving the mouse while scrolling doesn't
    // drag the fingers along. With the mouse at x = 500 they land at 420 and 580.
    if (!m_pinch.active) {
        m_pinch = Pinch{};
        m_pinch.active = true;
        m_pinch.justPressed = true;
        m_pinch.centre = position;
        Input& input = Input::Of(*m_world);
        input.QueueTouchDown(kPinchFingerA, position - Vec2(m_pinch.spread, 0.0f));
        input.QueueTouchDown(kPinchFingerB, position + Vec2(m_pinch.spread, 0.0f));
    }
    m_pinch.pendingSteps += steps;
    m_pinch.idleFrames = 0;
}

void DesktopInput::BeginFrame() {
    if (!m_world || !m_pinch.active) return;
    // The fingers' presses are taken on the frame after they were queued; they move from the
    // frame after that, so the pinch reads as two fingers that came down and then spread.
    if (m_pinch.justPressed) {
        m_pinch.justPressed = false;
        return;
    }
    Input& input = Input::Of(*m_world);
    if (m_pinch.pendingSteps != 0.0f) {
        // Steps add up while the spread multiplies: two steps from 80 give 80 * 1.15 * 1.15 =
        // 105.8 pixels, and minus two about 60.5. The lower bound keeps the fingers from meeting.
        m_pinch.spread =
            std::clamp(m_pinch.spread * std::pow(kPinchPerStep, m_pinch.pendingSteps), 8.0f, 4000.0f);
        m_pinch.pendingSteps = 0.0f;
        input.QueueTouchMove(kPinchFingerA, m_pinch.centre - Vec2(m_pinch.spread, 0.0f));
        input.QueueTouchMove(kPinchFingerB, m_pinch.centre + Vec2(m_pinch.spread, 0.0f));
        return;
    }
    // Every wheel event sets the count back to 0, so the fingers lift on the sixth frame in a row
    // without steps. The next wheel event then starts a new pinch at the starting spread.
    if (++m_pinch.idleFrames >= kPinchIdleFrames) {
        input.QueueTouchUp(kPinchFingerA, m_pinch.centre - Vec2(m_pinch.spread, 0.0f));
        input.QueueTouchUp(kPinchFingerB, m_pinch.centre + Vec2(m_pinch.spread, 0.0f));
        m_pinch.active = false;
    }
}

void DesktopInput::OnKey(PlatformKey key, bool down) {
    if (!m_world) return;
    if (key == PlatformKey::Left || key == PlatformKey::A) m_left = down;
    if (key == PlatformKey::Right || key == PlatformKey::D) m_right = down;
    ApplyTilt();
    Input& input = Input::Of(*m_world);
    // Escape and Enter act twice, here and as queued keys below; Backspace only edits text.
    if (down && key == PlatformKey::Escape) input.QueueBack();
    if (down && key == PlatformKey::Backspace) input.QueueEditKey(EditKey::Backspace);
    if (down && key == PlatformKey::Enter) input.QueueEditKey(EditKey::Return);
    Key k;
    if (KeyboardKey(key, k)) Keyboard::Of(*m_world).QueueKey(k, down);
}

void DesktopInput::OnText(const char* utf8) {
    if (m_world && utf8) Input::Of(*m_world).QueueText(utf8);
}

void DesktopInput::OnResized(int width, int height) {
    Screen::SetSize(width, height);
    if (m_world) Input::Of(*m_world).SetScreenSize(Screen::width(), Screen::height());
}

void DesktopInput::OnFocus(bool focused) {
    if (focused || !m_world) return;
    // Keys released while another window had the focus never arrive: let go of everything.
    m_left = m_right = false;
    ApplyTilt();
    Keyboard::Of(*m_world).ReleaseAll();
}

} // namespace engine
