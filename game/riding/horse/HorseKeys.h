#pragma once
// HorseKeys: the desktop keyboard as the riding screen's buttons. On the ridden horse's rig;
// each frame it turns Space into a jump press, the down arrow into the brake and the up arrow
// (or W) into the move button of the horse's input Controller: the same calls the on-screen
// buttons make, so a key and a button can be used side by side. Does nothing while the horse
// has no input Controller.
#include "engine/core/Component.h"

class Controller;

class HorseKeys : public engine::Component {
protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    Controller* Input() const;
    // Held keys this component pressed, so it only releases its own presses.
    bool m_braking = false;
    bool m_moving = false;
};
