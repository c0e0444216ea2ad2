#include "game/courses/StartLocation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/core/scene/SceneLoader.h"

void StartLocation::OnStarted() {
    Game* game = Game::instance();
    // Only the main scene that brought the running game state starts a location: a copy of the
    // main scene loaded later loses its game state and must not leave the player's screen.
    const bool ownsGame = game && &game->gameObject() == &gameObject();
    if (enabled && ownsGame) {
        const ParcourInfo* location = game->selectedParcours();
        if (!location || location->id.empty()) {
            engine::Log::Error("StartLocation: no location to start in");
        } else {
            engine::Log::Info("StartLocation: opening the course list of " + location->id);
            SceneLoader::LoadScene("Course_" + location->id, "courseSelection");
        }
    }
    world().Destroy(*this);
}
