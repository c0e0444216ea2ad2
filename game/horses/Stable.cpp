/*
 * Keeps a row of boxes filled with copies of inactive template horses and holds the horses that
 * found no box in a waitlist. AddHorse fills the first free box or queues the horse; RemoveHorse
 * clears a box or a waitlist entry and starts Refill, which calls AddHorse again with a random
 * waiting horse. Clicks go to the store when a store screen is present, and otherwise to a coin
 * offer or a hint popup.
 */
#include "game/horses/Stable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/Prefab.h"
#include "game/core/BaseContent.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IStoreScreen.h"
#include "game/horses/Horse.h"
#include "game/horses/StableLinks.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/ui/CoinOffer.h"
#include "game/ui/UIManager.h"

#include <algorithm>

void Stable::OnCreated() {
    if (!init) Init();
}

// Templates are switched off so that only their copies show. Box i pairs horseTemplates[i] with
// horses[i], so the template list must not shrink after this.
void Stable::Init() {
    horses.assign(horseTemplates.size(), {});
    for (auto& t : horseTemplates)
        if (Horse* h = t.get()) h->gameObject().SetActive(false);
    init = true;
}

bool Stable::AddHorse(const HorseInfo& info) {
    if (!init) Init();
    for (size_t i = 0; i < horses.size(); ++i) {
        if (horses[i]) continue;
        Horse* tmpl = horseTemplates[i].get();
        if (!tmpl) continue;
        engine::GameObject& copy = engine::Instantiate(tmpl->gameObject(), tmpl->transform().parent());
        // The template is inactive and so is its copy, until this call.
        copy.SetActive(true);
        Horse* horse = copy.GetComponent<Horse>();
        if (!horse) continue;
        horse->Init(info, OutfitStyle::stableHorse, this);
        copy.SetName(info.raceName);
        copy.transform().SetLocalPosition(tmpl->transform().localPosition());
        copy.transform().SetLocalRotation(tmpl->transform().localRotation());
        horses[i] = horse;
        // Entries are matched by address. The list holds bare pointers, so a HorseInfo has to
        // outlive its stay there.
        waitlist.erase(std::remove(waitlist.begin(), waitlist.end(), &info), waitlist.end());
        return true;
    }
    if (std::find(waitlist.begin(), waitlist.end(), &info) == waitlist.end()) waitlist.push_back(&info);
    return false;
}

bool Stable::RemoveHorse(std::string_view id) {
    for (auto& slot : horses) {
        Horse* h = slot.get();
        if (!h || !h->Is(id)) continue;
        world().Destroy(h->gameObject());
        // The slot is emptied right away, so GetHorse stops finding the horse and Refill sees a
        // free box.
        slot = {};
        StartRoutine(Refill());
        return true;
    }
    for (auto it = waitlist.begin(); it != waitlist.end(); ++it) {
        if ((*it)->id != id && (*it)->storeID != id) continue;
        waitlist.erase(it);
        StartRoutine(Refill());
        return true;
    }
    return false;
}

engine::Routine Stable::Refill() {
    co_await engine::EndOfFrame();
    // Checked after the wait, because another Refill may have taken the last waiting horse
    // meanwhile. AddHorse removes the pick from the list if it gets a box; if none is free, the
    // pick stays listed once.
    if (waitlist.empty()) co_return;
    engine::Random& rnd = random ? *random : engine::Random::Default();
    const HorseInfo* pick = waitlist[static_cast<size_t>(rnd.Range(0, static_cast<int>(waitlist.size())))];
    AddHorse(*pick);
}

Horse* Stable::GetHorse(std::string_view id) const {
    for (const auto& slot : horses)
        if (Horse* h = slot.get(); h && h->Is(id)) return h;
    return nullptr;
}

bool Stable::StoreScreenShown() {
    return !GameServices::IsDefault<IStoreScreen>(world());
}

void Stable::OnHorseClicked(const HorseInfo& info, IClickable* /*clickable*/) {
    StableLinks::PlaySound(world(), "buttonClick");
    if (StoreScreenShown()) {
        if (Game* game = Game::instance()) game->ShowStoreItem(info.storeID, false);
        return;
    }
    // Without the store's screens the horse sells itself: its price and a yes, or what it costs.
    UISystem::OfferForCoins(
        world(), info.storeID,
        {"STABLE_HORSE_NEED_COINS", "STABLE_HORSE_NOT_FOR_SALE", "STABLE_HORSE_NEED_DIAMONDS"}, {});
}

bool Stable::OnClick(IClickable* /*clickable*/) {
    StableLinks::PlaySound(world(), "buttonClick");
    if (StoreScreenShown()) {
        if (Game* game = Game::instance()) game->ShowStoreCategory("Horses", 0, 0, "", true);
    } else {
        UISystem::UIManager::ShowPopup(UISystem::PopupType::simpleText,
                                       LocaManager::GetString("STABLE_TAP_A_HORSE"), {});
    }
    return false;
}

// Only the templates are stored fields; boxes and waitlist are built at run time.
void Stable::VisitFields(engine::FieldArchive& a) {
    IClickTarget::VisitFields(a);
    a("horseTemplates", horseTemplates);
}
