/*
 * Turns a breed into three flat colours and writes them onto the model's renderers. On start the
 * breed is settled first, then Apply looks up its colours, walks the renderers below this object,
 * picks a colour by material name, and finally sets the horn's visibility. Apply can also be
 * called directly with another breed; it leaves the authored race alone and records only what was
 * last applied.
 */
#include "game/looks/HorseCoat.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/BaseContent.h"
#include "game/session/Game.h"

#include <string_view>

namespace {

// Splits a 0xRRGGBB value into 0..1 channels with full alpha: 0xe0c060 gives 224/255, 192/255 and
// 96/255, about 0.88, 0.75 and 0.38. Bits above the lowest 24 are masked away.
engine::Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// Bright, slightly saturated versions of the real coats: the horse must read on a small screen.
CoatColours Coat(uint32_t coat, uint32_t mane, uint32_t hoof = 0x3a3030) {
    return {Hex(coat), Hex(mane), Hex(hoof)};
}

// Depth-first walk below t; t itself is not tested. It goes on beneath a matching child too, so a
// horn at any depth is switched, and several of them would all follow the same flag.
void ShowHorn(engine::Transform& t, bool show) {
    for (engine::Transform* child : t.children()) {
        if (child->gameObject().name() == "Horn") child->gameObject().SetActive(show);
        ShowHorn(*child, show);
    }
}

} // namespace

CoatColours HorseCoat::ColoursFor(HorseRace r) {
    using enum HorseRace;
    switch (r) {
    case unicorn:
        return Coat(0xf7f3fa, 0xff8fc8, 0xe0c060);
    case hanoverianPalomino:
        return Coat(0xe8c170, 0xfbf1d8);
    case hanoverianChestnut:
        return Coat(0xc0602e, 0x8a3a1c);
    case hanoverianBlack:
        return Coat(0x36302f, 0x161212);
    case hanoverianWhite:
        return Coat(0xf2efe8, 0xdcd6cc, 0x6a6060);
    case hanoverianSkewbald:
        return Coat(0xc49a6c, 0xf4efe6);
    case hanoverianTrakehner:
        return Coat(0x8a552e, 0x2a1a10);
    case hanoverianOldenburger:
        return Coat(0x6a4430, 0x1c130d);
    case hanoverianKnabstrupper:
        return Coat(0xe8e2d8, 0x6a5a50);
    case achalTekkiner:
        return Coat(0xe0b45c, 0xa57a30);
    case kwpn:
        return Coat(0x5a3420, 0x1a100a);
    case rockyMountain:
        return Coat(0x6e4632, 0xf1e8d8);
    case mustang:
        return Coat(0xb08050, 0x3a2618);
    case pegasus:
        return Coat(0xeef2ff, 0x8fc4ff, 0xc8c8d8);
    case appaloosa:
        return Coat(0xe4dccc, 0x5a4a40);
    case zorse:
        return Coat(0xcaa87c, 0x2a2420);
    case roan:
        return Coat(0xa09090, 0x3a3030);
    case connemara:
        return Coat(0xbcb6ae, 0x7a7470);
    case FromHell:
        return Coat(0x2c1618, 0xff4a1c, 0x802010);
    default:
        return Coat(0xb8733d, 0x4a2a17);
    }
}

int HorseCoat::Apply(HorseRace breed) {
    const CoatColours c = ColoursFor(breed);
    int painted = 0;
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // A renderer without a material gets an empty name, which equals none of the three horse
        // names, so tack or other parts keep their look and are not counted.
        const std::string_view name = r->sharedMaterial() ? std::string_view(r->sharedMaterial()->name) : "";
        const engine::Color* colour = name == kCoatMaterial   ? &c.coat
                                      : name == kManeMaterial ? &c.mane
                                      : name == kHoofMaterial ? &c.hoof
                                                              : nullptr;
        if (!colour) continue;
        r->material().color = *colour;
        ++painted;
    }
    // Runs for every breed, not just the unicorn, so that applying another breed afterwards hides
    // the horn again.
    ShowHorn(gameObject().transform(), breed == HorseRace::unicorn);
    m_applied = breed;
    return painted;
}

void HorseCoat::OnStarted() {
    HorseRace breed = race;
    // Without a game or a selected horse the breed stays undef. Apply still runs then: undef falls
    // to the default colours and the horn is hidden.
    if (breed == HorseRace::undef)
        if (const Game* game = Game::instance())
            if (const HorseInfo* horse = game->selectedHorse()) breed = horse->horseRace;
    Apply(breed);
}

void HorseCoat::VisitFields(engine::FieldArchive& a) {
    a("race", race);
}
