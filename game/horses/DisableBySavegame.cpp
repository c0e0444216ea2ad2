/*
 * Destroys an object once its key exists in the game's key-value store. Each instance checks at
 * start and otherwise waits in a shared list, which SetID walks after writing a key.
 */
#include "game/horses/DisableBySavegame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/ui/Image.h"
#include "game/session/Game.h"

namespace {

engine::KeyValueStore* Store() {
    Game* game = Game::instance();
    return game ? &game->store() : nullptr;
}

} // namespace

void DisableBySavegame::OnStarted() {
    if (id.empty())
        if (engine::Image* image = refImage.get()) id = image->spriteTextureName();
    // An object that the check has just destroyed must not join the waiting list.
    if (Check()) return;
    s_list.emplace_back(this);
}

bool DisableBySavegame::Check() {
    engine::KeyValueStore* store = Store();
    if (id.empty() || !store || !store->HasKey(id)) return false;
    world().Destroy(gameObject());
    return true;
}

void DisableBySavegame::SetID(std::string_view key) {
    engine::KeyValueStore* store = Store();
    if (!store || key.empty()) {
        engine::Log::Warning("DisableBySavegame.SetID: no store for " + std::string(key));
        return;
    }
    store->SetInt(key, 1);
    // Walking from the back keeps the unvisited indices valid while entries are erased. An entry
    // goes when its object is gone or when its check destroys it now.
    for (size_t i = s_list.size(); i-- > 0;) {
        DisableBySavegame* d = s_list[i].get();
        if (!d || d->isDestroyed() || d->Check())
            s_list.erase(s_list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void DisableBySavegame::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("refImage", refImage);
}
