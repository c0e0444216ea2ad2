#pragma once
// InputListenersBehaviour: hands the frame's raw touches to an ordered list of input listeners
// with a single-owner lock. The first listener that claims a touch (true from OnPressDown or
// OnPressed) becomes the locker and alone hears the touches until one of its releases answers
// true or the lock is cancelled; the others only hear CancelInput when a finger lifts, so they
// can drop what they had begun. The list order is the priority: a listener early in the list that
// claims a new touch locks out everyone after it in that same frame.
//
// One per screen that routes touches (the course editor, the care station); the listeners are
// authored references. Runs in the frame hook, after the input step has sampled the touches and
// the UI event system has seen them, so InputData::IsOnUI agrees with what the widgets got.
// Steady state allocates nothing: one pooled array of InputData per touch count.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldArchive.h"
#include "game/ui/input/InputData.h"
#include "game/ui/input/InputListener.h"

#include <map>
#include <vector>

class InputListenersBehaviour : public engine::Component {
public:
    std::vector<engine::Ref<InputListener>> listeners;

    void VisitFields(engine::FieldArchive& a) override;

    // The frame's work, public so a test (or another driver) can hand in touches directly.
    void Distribute(const std::vector<engine::Touch>& touches);

    // If that listener holds the lock: it hears CancelInput and the lock is free.
    void CancelLocker(InputListener* listener);
    // The lock is free and every listener hears CancelInput.
    void CancelAllInput();

    InputListener* locker() const { return m_locker.get(); }
    void AddListener(InputListener& listener);
    void RemoveListener(InputListener& listener);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    bool Listed(const InputListener* listener) const;

    engine::Ref<InputListener> m_locker;
    std::map<int, std::vector<InputData>> m_inputsPool;
    // The listeners as they stood when the frame's dispatch began, so a listener list changed by a
    // listener (one that destroys itself, or a screen that opens) cannot shift the walk.
    std::vector<engine::Ref<InputListener>> m_dispatchOrder;
};
