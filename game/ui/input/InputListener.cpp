/*
 * Implements two ways of choosing which finger a listener follows; in both, m_currentValidInput is
 * -1 while there is none. The return values drive the router's lock, so they matter as much as the
 * stored state. m_isNewInput asks the next OnPressed to restart previousPosition at the finger's
 * current place.
 */
#include "game/ui/input/InputListener.h"

#include <algorithm>

bool ManagedSingleInput::OnPressDown(const InputData& input) {
    if (m_currentValidInput < 0 && input.InputID() == 0) {
        m_currentValidInput = input.InputID();
        m_isNewInput = true;
        previousPosition = input.ScreenPosition();
    }
    // Claims even a finger it ignores: while a one-finger game runs, no other listener may take
    // a second finger and start its own gesture underneath.
    return true;
}

bool ManagedSingleInput::OnPressed(const InputData& input) {
    if (input.InputID() != m_currentValidInput || m_currentValidInput < 0) return false;
    // Distances measured from previousPosition thus leave out the move between the press and the
    // first held frame.
    if (m_isNewInput) {
        previousPosition = input.ScreenPosition();
        m_isNewInput = false;
    }
    return true;
}

// Another finger lifting answers false, which keeps the lock for the finger still followed.
bool ManagedSingleInput::OnReleased(const InputData& input) {
    if (m_currentValidInput < 0 || input.InputID() != m_currentValidInput) return false;
    m_currentValidInput = -1;
    return true;
}

void ManagedSingleInput::CancelInput() {
    m_currentValidInput = -1;
}

// Fingers 0 and 1 go down: the queue is [0, 1] and 0 is followed. When 0 lifts, 1 takes over and
// the answer is false, keeping the lock; when 1 lifts, the queue is empty and the answer is true.
bool QueuedInputListener::OnPressDown(const InputData& input) {
    m_inputCandidates.push_back(input.InputID());
    if (m_inputCandidates.size() == 1) {
        m_currentValidInput = input.InputID();
        previousPosition = input.ScreenPosition();
    }
    return true;
}

bool QueuedInputListener::OnPressed(const InputData& input) {
    if (input.InputID() != m_currentValidInput || m_currentValidInput < 0) return false;
    if (m_isNewInput) {
        previousPosition = input.ScreenPosition();
        m_isNewInput = false;
    }
    return true;
}

bool QueuedInputListener::OnReleased(const InputData& input) {
    if (m_currentValidInput >= 0 && input.InputID() == m_currentValidInput) {
        // The followed finger is at the front of the queue, so the first entry is the one to drop.
        if (!m_inputCandidates.empty()) m_inputCandidates.erase(m_inputCandidates.begin());
        if (m_inputCandidates.empty()) {
            m_currentValidInput = -1;
            return true;
        }
        m_currentValidInput = m_inputCandidates.front();
        m_isNewInput = true;
        return false;
    }
    // A waiting finger that lifts early leaves the queue, so it is not followed later.
    auto it = std::find(m_inputCandidates.begin(), m_inputCandidates.end(), input.InputID());
    if (it != m_inputCandidates.end()) m_inputCandidates.erase(it);
    return false;
}

void QueuedInputListener::CancelInput() {
    m_inputCandidates.clear();
    m_currentValidInput = -1;
    m_isNewInput = false;
}
