#include "game/horses/Stable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/scene/Prefab.h"
#include "game/core/BaseContent.h"
#include "game/core/Game.h"
#include "game/horses/Horse.h"
#include "game/horses/StableLinks.h"

#include <algorithm>

void Stable::OnCreated() {
    if (!init) Init();
}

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
        copy.SetActive(true);
        Horse* horse = copy.GetComponent<Horse>();
        if (!horse) continue;
        horse->Init(info, OutfitStyle::stableHorse, this);
        copy.SetName(info.raceName);
        copy.transform().SetLocalPosition(tmpl->transform().localPosition());
        copy.transform().SetLocalRotation(tmpl->transform().localRotation());
        horses[i] = horse;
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

void Stable::OnHorseClicked(const HorseInfo& info, IClickable* /*clickable*/) {
    if (Game* game = Game::instance()) game->ShowStoreItem(info.storeID, false);
    StableLinks::PlaySound(world(), "buttonClick");
}

bool Stable::OnClick(IClickable* /*clickable*/) {
    if (Game* game = Game::instance()) game->ShowStoreCategory("Horses", 0, 0, "", true);
    StableLinks::PlaySound(world(), "buttonClick");
    return false;
}

void Stable::VisitFields(engine::FieldArchive& a) {
    IClickTarget::VisitFields(a);
    a("horseTemplates", horseTemplates);
}
