#include "game/riding/horse/HorseKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Keyboard.h"
#include "game/riding/horse/Controller.h"
#include "game/riding/horse/PlayerController.h"

using engine::Key;

Controller* HorseKeys::Input() const {
    const PlayerController* horse = GetComponent<PlayerController>();
    return horse ? horse->InputController() : nullptr;
}

void HorseKeys::OnFrame() {
    Controller* input = Input();
    if (!input) return;
    const engine::Keyboard& keys = engine::Keyboard::Of(world());
    // The jump flag is consumed by the horse's next movement step; a release clears nothing, so
    // a tap shorter than a physics step still jumps.
    if (keys.GetKeyDown(Key::Space)) input->ExternalJump(true);
    const bool brake = keys.GetKey(Key::Down);
    const bool move = (keys.GetKey(Key::Up) || keys.GetKey(Key::W)) && !brake;
    if (brake && !m_braking) input->ExternalBrake();
    if (move && !m_moving) input->ExternalMove();
    if ((m_braking && !brake && !move) || (m_moving && !move && !brake)) input->EndExternalMove();
    m_braking = brake;
    m_moving = move;
}

void HorseKeys::OnDisabled() {
    if ((m_braking || m_moving))
        if (Controller* input = Input()) input->EndExternalMove();
    m_braking = m_moving = false;
}
