/*
 * Drives the location map from opening to scene change. Opening the map, or buying a location
 * while it is open, refreshes the markers; each derives its state from its catalogue entry, the
 * purchases and whether a first-ride key is stored. That kept state later decides what a tap does:
 * the tap reaches the map through its static instance and ends in the course list, a hint popup, a
 * coin offer or a scene load. When a scene is loaded, the map stays up until the fade-out is
 * complete and then hides itself.
 */
#include "game/courselist/WorldMap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/PersistentKeys.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/core/services/IStoreLink.h"
#include "game/services/LocaFormat.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/BasicSceneLogic.h"
#include "game/session/scene/SceneLoader.h"
#include "game/ui/CoinOffer.h"
#include "game/ui/LocaText.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

#include <array>
#include <string>

using UISystem::UIManager;
using UISystem::UIStateID;

namespace {

// The first ride's result leaves one of these behind (the rewarded-video hint or a win-popup
// tutorial step); until then every location but the current one waits.
std::array<std::string, 3> FirstStartKeys() {
    // These are complete store names, so IsFirstStart can hand them to HasKey unchanged; one of
    // them being present is enough to end the first start.
    return {std::string(PersistentKeys::tutorialRewardedVideo.name),
            PersistentKeys::tutorialStep.For("TUTORIAL_WINPOPUP_PREMIUM").name,
            PersistentKeys::tutorialStep.For("TUTORIAL_WINPOPUP").name};
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.get()) o->SetActive(active);
}

} // namespace

void WorldMapLocation::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("objLocked", objLocked);
    a("objPadlock", objPadlock);
    a("objHere", objHere);
    a("objNew", objNew);
    a("firstStartTutorial", firstStartTutorial);
}

void WorldMapLocation::OnCreated() {
    // The map is looked up when the tap happens, not kept as a pointer, so a tap while no map
    // exists does nothing.
    m_click = UISystem::UiWidgetAccess::AddClickListener(&gameObject(), [this] {
        if (WorldMap* map = WorldMap::instance) map->OnLocation(*this);
    });
}

std::string WorldMapLocation::storeID() const {
    return info ? info->storeID : std::string();
}

// Needs the info that Refresh looks up and is false until then. A free location is available even
// without a Game.
bool WorldMapLocation::IsAvailable() const {
    const Game* game = Game::instance();
    return info && (info->free || (game && game->WasPurchased(info->storeID)));
}

// Works out the state first and then sets pictures and labels from it, so it can be repeated after
// any change. The catalogue entry is looked up once and kept; an unknown id is logged and leaves
// state and pictures as they were.
void WorldMapLocation::Refresh(bool firstStart) {
    const Game* game = Game::instance();
    if (!info && game) info = game->GetParcoursInfo(id);
    if (!info) {
        engine::Log::Error("WorldMapLocation: unknown id " + id);
        return;
    }
    // A first start locks only a marker that has a lock picture; without objLocked it stays
    // available. A location not yet bought is notPurchased even on a first start, so its label
    // shows the sale text and not the first-ride hint.
    if (IsAvailable())
        state = objLocked && firstStart ? State::locked : State::available;
    else
        state = State::notPurchased;
    SetActive(objLocked, state == State::locked || state == State::notPurchased);
    // The lock says what to do: the price of a place for sale, or that a first ride opens it.
    if (engine::GameObject* lock = objLocked.get()) {
        for (LocaText* label : lock->GetComponentsInChildren<LocaText>(true)) {
            if (state == State::notPurchased) {
                // A missing store or item counts as price 0, and the label then reads
                // COURSE_LOCKED; a price of 300 replaces %COSTS% with 300.
                const IStoreLink* store = world().services().Get<IStoreLink>();
                const int32_t price =
                    store ? store->FindItem(storeID()).value_or(StoreItemFacts{}).priceCoins : 0;
                label->SetEnabled(false);
                if (auto* text = label->GetComponent<engine::Text>())
                    text->SetText(price > 0 ? ReplacePlaceholder(LocaManager::GetString("WORLDMAP_PRICE"),
                                                                 "%COSTS%", std::to_string(price))
                                            : LocaManager::GetString("COURSE_LOCKED"));
            } else {
                // Undoes the switch-off of the sale branch before an id is set. An available
                // location comes here too, but its lock is hidden, so the text matters only while
                // locked.
                label->SetEnabled(true);
                const ParcourInfo* here = game ? game->selectedParcours() : nullptr;
                label->SetId(here && here->id == id ? "WORLDMAP_START_HERE" : "WORLDMAP_LOCK_FIRST_RIDE");
            }
        }
    }
    const ParcourInfo* here = game ? game->selectedParcours() : nullptr;
    SetActive(objHere, here && here->id == id);
    // The padlock is switched off in one case: the locked location that is also the selected one,
    // matching the WORLDMAP_START_HERE label.
    SetActive(objPadlock, !(state == State::locked && here && here->id == id));
    const bool visited = game && game->store().HasKey(PersistentKeys::parcourStarted.For(id).name);
    SetActive(objNew, state == State::available && !visited);
}

void WorldMap::OnCreated() {
    UIGroup::OnCreated();
    // The first map keeps the pointer; a second one does not take it over, and OnDestroyed clears
    // it only for the map that holds it.
    if (!instance) instance = this;
}

void WorldMap::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void WorldMap::CollectLocations() {
    locations.clear();
    for (WorldMapLocation* l : gameObject().GetComponentsInChildren<WorldMapLocation>(true))
        locations.emplace_back(l);
}

void WorldMap::Init() {
    if (baseInit) return;
    CollectLocations();
    OverlayGroup::Init();
}

void WorldMap::Show(bool show, UIStateID newState, UIStateID lastState, bool instant,
                    const std::vector<std::string>& parameters) {
    // Acts only on a change, so repeated calls neither subscribe twice nor refresh again. uiShow
    // must be compared before the base call, while it still tells the previous state. Purchases
    // need following only while the map is shown, because each opening refreshes the markers
    // anyway.
    if (show && !uiShow) {
        m_purchases =
            Game::OnPurchase.Subscribe([this](const BaseContent& c, ContentType t) { OnPurchase(c, t); });
        RefreshLocations();
    } else if (!show && uiShow) {
        m_purchases.Reset();
    }
    OverlayGroup::Show(show, newState, lastState, instant, parameters);
}

bool WorldMap::IsFirstStart() {
    const Game* game = Game::instance();
    // Without a Game there are no keys to ask for, and false keeps the markers from being locked.
    if (!game) return false;
    for (const std::string& key : FirstStartKeys())
        if (game->store().HasKey(key)) return false;
    return true;
}

void WorldMap::RefreshLocations() {
    const bool firstStart = IsFirstStart();
    for (const auto& ref : locations)
        if (WorldMapLocation* l = ref.get()) l->Refresh(firstStart);
    if (!firstStart) return;
    // A first start opens only the selected place ("Start here!"); its hint points there.
    const Game* game = Game::instance();
    const ParcourInfo* here = game ? game->selectedParcours() : nullptr;
    for (const auto& ref : locations)
        if (WorldMapLocation* l = ref.get(); l && here && l->id == here->id && l->firstStartTutorial)
            UISystem::TutorialManager::Offer(world(), l->firstStartTutorial.get());
}

void WorldMap::OnPurchase(const BaseContent&, ContentType type) {
    if (type == ContentType::parcour) RefreshLocations();
}

void WorldMap::OnLocation(WorldMapLocation& location) {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    OnLocationSelected.Raise();
    Game* game = Game::instance();
    if (!game) return;
    const ParcourInfo* selected = game->selectedParcours();
    // The player is already in this location, so its scene is kept and only the UI state changes.
    if (game->gameState() == GameState::parcours && selected && selected->id == location.id) {
        UIManager::SetState(UIStateID::courseSelection);
        return;
    }
    switch (location.state) {
    case WorldMapLocation::State::locked:
        // The first-start lock on the selected location says "Start here!": it must open, or a
        // child who comes from the stable on a first start finds every place shut.
        if (!selected || selected->id != location.id) {
            UIManager::ShowPopup(UISystem::PopupType::simpleText,
                                 LocaManager::GetString("TUTORIAL_SYSTEMCOURSES_SELECT"), {});
            break;
        }
        [[fallthrough]];
    case WorldMapLocation::State::available:
        game->SelectParcour(location.id);
        game->SetCam(CamType::free);
        // The scene name is built from the id, "Farm" giving "Course_Farm", so a location's id and
        // its scene name have to change together.
        LoadScene("Course_" + location.id, "courseSelection");
        break;
    default:
        OfferLocation(location);
        break;
    }
}

void WorldMap::OfferLocation(WorldMapLocation& location) {
    UISystem::OfferForCoins(world(), location.storeID(), {"WORLDMAP_NEED_COINS", "WORLDMAP_NOT_FOR_SALE"},
                            [this] { RefreshLocations(); });
}

void WorldMap::LoadScene(const std::string& scene, const std::string& state) {
    // Subscribed before the load starts so that its fade-out is not missed. The subscription ends
    // after one completed fade-out; otherwise later scene changes would run these steps again.
    m_fadeOut = SceneLoader::OnSceneFadeOut.Subscribe([this](bool complete) {
        if (!complete) return;
        BasicSceneLogic::Unset();
        if (Game* game = Game::instance()) game->SetCam(CamType::free);
        // Hiding through this class's own Show also ends the purchase subscription. The current UI
        // state is passed as both new and last state, since only the panel changes here.
        Show(false, UIManager::currentState(), UIManager::currentState(), true, {});
        m_fadeOut.Reset();
    });
    SceneLoader::LoadScene(scene, state);
}

bool WorldMap::OnBack() {
    if (!uiShow) return false;
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    const Game* game = Game::instance();
    // Over a location the way back is the main scene; elsewhere (the main scene's own screens)
    // the map just closes over what is there.
    if (game && game->gameState() == GameState::parcours) {
        if (Game* g = Game::instance()) g->SetCam(CamType::free);
        LoadScene("MainScene", "ingame");
    } else {
        Close();
    }
    return true;
}

void WorldMap::OnButton(const std::string& id) {
    // Takes the same path as going back, so over a location it loads the main scene and does not
    // merely close the map.
    if (id == "close") {
        OnBack();
        return;
    }
    OverlayGroup::OnButton(id);
}
