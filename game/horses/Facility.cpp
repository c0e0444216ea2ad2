/*
 * Sorts the horses between paddock and stable boxes, and turns taps on the yard into a way to the
 * world map. The sorting runs at creation if the game exists by then, otherwise at start. After
 * that a purchase subscription moves single horses across. The static getters give other code one
 * place to find the yard's parts.
 */
#include "game/horses/Facility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/BaseContent.h"
#include "game/horses/CareStation.h"
#include "game/horses/DisableBySavegame.h"
#include "game/horses/Horse.h"
#include "game/horses/Paddock.h"
#include "game/horses/Stable.h"
#include "game/horses/StableLinks.h"
#include "game/session/Game.h"
#include "game/ui/UIManager.h"

namespace {

bool Owned(const Game& game, const HorseInfo& h) {
    // A purchase may be recorded under the store id or under the horse's own id, so either one
    // counts.
    return h.free || game.WasPurchased(h.storeID) || game.WasPurchased(h.id);
}

// Matches the facility object itself or a direct child of it; a tap on a deeper descendant does
// not match.
bool IsOrParentOf(const engine::GameObject* facility, const engine::GameObject& tapped) {
    if (!facility) return false;
    if (&tapped == facility) return true;
    const engine::Transform* parent = tapped.transform().parent();
    return parent && &parent->gameObject() == facility;
}

} // namespace

void Facility::OnCreated() {
    s_instance = this;
    // A yard placed as a template comes alive while its scene is still being built, possibly
    // before the scene's game state: then the yard is filled when it starts.
    Game* game = Game::instance();
    if (!game) {
        m_initPending = true;
        return;
    }
    game->SetState(GameState::paddock);
    Init();
}

void Facility::OnDestroyed() {
    // The pointer is cleared only if it still names this object, so a newer facility that has
    // already taken over stays registered.
    if (s_instance == this) s_instance = nullptr;
}

void Facility::Init() {
    const Game* game = Game::instance();
    if (!game) return;
    if (Paddock* p = paddock.get())
        for (const HorseInfo& h : game->horseData())
            if (Owned(*game, h)) p->AddHorse(h);
    // The boxes are initialised before any horse is added. The ownership test is the exact
    // opposite of the one for the paddock, so no horse lands in both.
    if (Stable* s = stable.get()) {
        s->Init();
        for (const HorseInfo& h : game->horseData())
            if (!Owned(*game, h)) s->AddHorse(h);
    }
}

void Facility::OnStarted() {
    if (m_initPending) {
        m_initPending = false;
        if (Game* game = Game::instance()) game->SetState(GameState::paddock);
        Init();
    }
    StableLinks::SwitchTestAreaOff(world());
    m_purchase = Game::OnPurchase.Subscribe([this](const BaseContent& content, ContentType type) {
        if (type != ContentType::horse) return;
        const auto* horse = dynamic_cast<const HorseInfo*>(&content);
        if (!horse) return;
        // The lookup keeps a horse that already stands in the paddock from being added twice.
        if (Paddock* p = paddock.get(); p && !p->GetHorse(horse->id)) p->AddHorse(*horse);
        if (Stable* s = stable.get()) s->RemoveHorse(horse->id);
        if (Game* game = Game::instance()) game->SelectHorse(horse->horseRace, false);
    });
}

Paddock* Facility::GetPaddock() {
    // An empty reference or a missing facility falls back to the paddock's own instance. GetStable
    // has no such fallback and can return null.
    if (s_instance && s_instance->paddock) return s_instance->paddock.get();
    return Paddock::instance();
}

Stable* Facility::GetStable() {
    return s_instance ? s_instance->stable.get() : nullptr;
}

CareStation* Facility::GetCareStation() {
    if (s_instance && s_instance->careStation) return s_instance->careStation.get();
    return CareStation::instance();
}

// The result is false for every tap, and the click sound plays even when neither the trailer nor
// the editor building was hit.
bool Facility::OnClick(IClickable* clickable) {
    const engine::GameObject* tapped = clickable ? &clickable->gameObject() : nullptr;
    if (tapped && IsOrParentOf(trailer.get(), *tapped)) {
        StableLinks::GroupEvent("show_challenge_map_by_scene", StableLinks::MainSceneButton::challenge);
        StartParcour(false);
    } else if (tapped && IsOrParentOf(parcourEditor.get(), *tapped)) {
        StableLinks::GroupEvent("show_editor_map_by_scene", StableLinks::MainSceneButton::editor);
        StartParcour(true);
    }
    StableLinks::PlaySound(world(), "buttonClick");
    return false;
}

void Facility::StartParcour(bool editor) {
    // The course mode is set before the world map opens, so it is already in place when the state
    // changes. The flag written next also removes waiting objects with that id, for example a
    // badge keyed "entered_trailer".
    StableLinks::SetCourseCustomMode(editor);
    DisableBySavegame::SetID(editor ? "entered_parcourEditor" : "entered_trailer");
    UISystem::UIManager::SetState(UISystem::UIStateID::worldMap, UISystem::UIStateStyle::additive);
}

void Facility::VisitFields(engine::FieldArchive& a) {
    IClickTarget::VisitFields(a);
    a("paddock", paddock);
    a("stable", stable);
    a("careStation", careStation);
    a("parcourEditor", parcourEditor);
    a("trailer", trailer);
}
