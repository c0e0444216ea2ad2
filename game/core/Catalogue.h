#pragma once
// The content catalogue as shipped: every horse, parcour location and coin bundle, and the coins
// of the decoration refund. Read once at start-up from a data asset (default "data/catalogue"),
// handed to the game state, which owns it from then on. A missing or broken asset, or one
// without a free horse and a free location, is logged and replaced by the built-in catalogue, so
// the game can always start.
#include "game/core/BaseContent.h"

#include "engine/scene/ContentBuilder.h"

#include <string>
#include <string_view>
#include <vector>

struct Catalogue {
    static constexpr std::string_view kResourcePath = "data/catalogue";
    static constexpr int32_t kDefaultDecoCompensation = 100;

    std::vector<HorseInfo> dataHorses;
    std::vector<ParcourInfo> dataParcours;
    std::vector<BundleCoins> bundleCoins;
    int32_t decoCompensation = kDefaultDecoCompensation;

    void VisitFields(engine::FieldArchive& a) {
        a("dataHorses", dataHorses);
        a("dataParcours", dataParcours);
        a("bundleCoins", bundleCoins);
        a("decoCompensation", decoCompensation);
    }
};

// Reads the catalogue at `path`. Entries that cannot be used (no id, not a real breed, no folder
// name) are dropped with an error naming them; when the file is missing or broken, or nothing
// free is left, the built-in catalogue is answered instead.
Catalogue LoadCatalogue(const engine::ContentSource& source,
                        std::string_view path = Catalogue::kResourcePath);
// Parses catalogue text; same checks as LoadCatalogue. `where` names the source in log lines.
Catalogue ParseCatalogue(std::string_view text, std::string_view where);
// The smallest catalogue the game can run with: one free horse, one free location, the bundles.
Catalogue BuiltInCatalogue();
// Drops unusable entries (logged) and answers false when a free horse or a free location is
// missing afterwards.
bool CleanCatalogue(Catalogue& catalogue, std::string_view where);
