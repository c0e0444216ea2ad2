#pragma once
// Stable: the stable building. Each box shows one horse that can still be bought (a copy of the
// box's template); a tap on a box horse opens the store on it, a tap on the building the store's
// horse list. Until the store's screens exist, a box horse offers itself for coins and the
// building tells the child to tap a horse. Horses that find no free box wait and fill a box that a purchase
// frees, one frame later. Lives with the stable scene.
#include "game/cameras/IClickTarget.h"
#include "game/horses/IHorseOwner.h"

#include "engine/core/Object.h"

#include <string_view>
#include <vector>

class Horse;
class HorseInfo;

namespace engine {
class Random;
}

class Stable : public IClickTarget, public IHorseOwner {
public:
    std::vector<engine::Ref<Horse>> horseTemplates;

    std::vector<engine::Ref<Horse>> horses;
    std::vector<const HorseInfo*> waitlist;
    bool init = false;
    engine::Random* random = nullptr;

    void Init();
    bool AddHorse(const HorseInfo& info);
    bool RemoveHorse(std::string_view id);
    Horse* GetHorse(std::string_view id) const;

    void OnHorseClicked(const HorseInfo& info, IClickable* clickable) override;
    bool OnClick(IClickable* clickable) override;
    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;

private:
    engine::Routine Refill();
    bool StoreScreenShown();
};
