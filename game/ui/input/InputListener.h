#pragma once
// InputListener: one receiver of raw touches in an InputListenersBehaviour's ordered list. A true
// answer from OnPressDown or OnPressed claims the touch lock, so later listeners stop hearing
// anything; a true answer from OnReleased gives the lock back. CancelInput is how a listener
// hears that someone else owns the touches (or that the owner was cancelled) and must drop any
// gesture it had begun.
//
// ManagedSingleInput follows finger 0 only (the mouse, or the first finger on a touch screen):
// the care mini-games are one-finger games. QueuedInputListener serves fingers one after another
// in the order they came down. Both are bases for the listeners that do the actual work.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/ui/input/InputData.h"

#include <vector>

class InputListener : public engine::Component {
public:
    virtual bool OnPressDown(const InputData& input) = 0;
    virtual bool OnPressed(const InputData& input) = 0;
    virtual bool OnReleased(const InputData& input) = 0;
    virtual void CancelInput() = 0;
};

class ManagedSingleInput : public InputListener {
public:
    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

    int currentValidInput() const { return m_currentValidInput; }
    bool isNewInput() const { return m_isNewInput; }

protected:
    // Where the gesture started (the press, then the first held position).
    engine::Vec3 previousPosition{0.0f};

private:
    int m_currentValidInput = -1;
    bool m_isNewInput = false;
};

class QueuedInputListener : public InputListener {
public:
    bool OnPressDown(const InputData& input) override;
    bool OnPressed(const InputData& input) override;
    bool OnReleased(const InputData& input) override;
    void CancelInput() override;

    int currentValidInput() const { return m_currentValidInput; }
    bool isNewInput() const { return m_isNewInput; }
    const std::vector<int>& inputCandidates() const { return m_inputCandidates; }

protected:
    engine::Vec3 previousPosition{0.0f};

private:
    std::vector<int> m_inputCandidates; // finger ids in press order
    int m_currentValidInput = -1;
    bool m_isNewInput = false;
};
