/*
 * Converts raw touches into pooled InputData entries and offers them to the listeners in list
 * order under one lock, m_locker. OnFrame feeds Distribute, where a listener goes through all the
 * touches before the next one hears any. A claim takes effect at once, a release only after the
 * whole walk. Cancelling frees the lock first and then calls CancelInput.
 */
#include "game/ui/input/InputListenersBehaviour.h"

#include "engine/core/World.h"
#include "game/ui/input/InputListener.h"

#include <algorithm>

void InputListenersBehaviour::VisitFields(engine::FieldArchive& a) {
    a("listeners", listeners);
}

void InputListenersBehaviour::OnFrame() {
    Distribute(engine::Input::Of(world()).touches());
}

void InputListenersBehaviour::OnDisabled() {
    // A router switched off mid-gesture must not leave a half-moved object or a held lock behind.
    CancelAllInput();
}

namespace {

// A resting finger still counts as Pressed, so listeners hear it every frame. Canceled becomes
// Ended, so a touch that was broken off also runs the release path.
InputData::InputPhase PhaseOf(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return InputData::InputPhase::PressBegin;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
        return InputData::InputPhase::Pressed;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        return InputData::InputPhase::Ended;
    }
    return InputData::InputPhase::Invalid;
}

} // namespace

bool InputListenersBehaviour::Listed(const InputListener* listener) const {
    for (const auto& ref : listeners)
        if (ref.get() == listener) return true;
    return false;
}

void InputListenersBehaviour::Distribute(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    // Keyed by touch count: going from one touch to two and back uses two arrays, and neither is
    // resized again.
    std::vector<InputData>& inputs = m_inputsPool[static_cast<int>(touches.size())];
    if (inputs.size() != touches.size()) inputs.resize(touches.size());
    // Distribute may be called before the component is created; a null world then makes the
    // entries' ray casts come back empty.
    engine::World* w = isCreated() ? &world() : nullptr;
    for (size_t i = 0; i < touches.size(); ++i) {
        const engine::Touch& t = touches[i];
        inputs[i].SetWorld(w);
        inputs[i].SetData(t.fingerId, PhaseOf(t.phase), engine::Vec3(t.position.x, t.position.y, 0.0f));
    }

    m_dispatchOrder.assign(listeners.begin(), listeners.end());
    bool released = false;
    for (const auto& ref : m_dispatchOrder) {
        InputListener* listener = ref.get();
        // Gone, switched off or taken out of the list by an earlier listener this frame.
        if (!listener || !listener->isActiveAndEnabled() || !Listed(listener)) continue;
        for (const InputData& input : inputs) {
            // Read again for each touch, because the previous callback may have claimed or
            // cancelled the lock.
            InputListener* holder = m_locker.get();
            if (!holder || holder == listener) {
                switch (input.Phase()) {
                case InputData::InputPhase::Pressed:
                    if (listener->OnPressed(input)) m_locker = listener;
                    break;
                case InputData::InputPhase::PressBegin:
                    if (listener->OnPressDown(input)) m_locker = listener;
                    break;
                case InputData::InputPhase::Ended:
                    // Only noted here. If the lock were freed now, later listeners would hear
                    // OnReleased for a gesture they never owned, instead of CancelInput.
                    if (listener->OnReleased(input)) released = true;
                    break;
                case InputData::InputPhase::Invalid:
                    break;
                }
            } else if (input.Phase() == InputData::InputPhase::Ended) {
                listener->CancelInput();
            }
        }
    }
    // Also clears a claim made during this same walk; a finger still held can claim again through
    // OnPressed on the next call.
    if (released) m_locker = nullptr;
}

// The lock is cleared before the callback, so a CancelInput that calls back in here returns at
// once.
void InputListenersBehaviour::CancelLocker(InputListener* listener) {
    if (!listener || m_locker.get() != listener) return;
    m_locker = nullptr;
    listener->CancelInput();
}

// Disabled listeners hear it too. This walks the live list, so CancelInput must not add or remove
// listeners here.
void InputListenersBehaviour::CancelAllInput() {
    m_locker = nullptr;
    for (const auto& ref : listeners)
        if (InputListener* listener = ref.get()) listener->CancelInput();
}

// New listeners go last, which is the lowest priority. One added during a walk is first offered
// touches on the next Distribute.
void InputListenersBehaviour::AddListener(InputListener& listener) {
    if (!Listed(&listener)) listeners.emplace_back(&listener);
}

// Frees the lock without calling CancelInput; call CancelLocker first if the listener must drop
// its gesture.
void InputListenersBehaviour::RemoveListener(InputListener& listener) {
    if (m_locker.get() == &listener) m_locker = nullptr;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [&](const engine::Ref<InputListener>& r) { return r.get() == &listener; }),
                    listeners.end());
}
