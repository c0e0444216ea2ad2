#pragma once
// GameStateEvents: the game state's change as the parts below the game state follow it. The
// camera rigs sit below the game state (they may not include it) yet turn with it, so the event
// lives here; Game raises it in SetState and names the same event Game::OnStateChance.
#include "game/core/GameTypes.h"

#include "engine/core/Event.h"

struct GameStateEvents {
    // Process-wide, like the game state's other events; may be raised with no subscriber.
    static inline engine::Event<GameState> OnStateChance;
};
