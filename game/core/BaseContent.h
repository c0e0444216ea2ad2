#pragma once
// The catalogue records: what horses, parcour locations and coin bundles exist. Plain authored
// data, owned by the game state (Game) for the whole run; Init fills the display texts once the
// language table is loaded.
#include "game/core/HorseRace.h"

#include "engine/scene/FieldArchive.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

// Text id to display text (the localisation service's lookup).
using TextLookup = std::function<std::string(std::string_view textId)>;

class BaseContent {
public:
    virtual ~BaseContent() = default;

    std::string id;
    std::string storeID;
    std::string icon; // resource path of the list picture
    std::string locaID;
    bool free = false;

    virtual void Init(const TextLookup& /*text*/, const engine::KeyValueStore* /*store*/) {}
    // A purchase matches a record by either of its two ids.
    bool CheckStoreID(std::string_view purchasedId) const;

    virtual void VisitFields(engine::FieldArchive& a);
};

class HorseInfo : public BaseContent {
public:
    HorseRace horseRace = HorseRace::undef;
    std::string locaStandardName;
    // Filled by Init.
    std::string raceName;
    std::string horseName;

    void Init(const TextLookup& text, const engine::KeyValueStore* store) override;
    // Stores the custom name under "horseName" + storeID.
    void SetName(std::string name, engine::KeyValueStore& store);
    bool HasCustomName(const engine::KeyValueStore& store) const;

    void VisitFields(engine::FieldArchive& a) override;
};

class ParcourInfo : public BaseContent {
public:
    std::string filename;
    bool playPublicErrorSounds = false;
    // Filled by Init.
    std::string locationName;

    void Init(const TextLookup& text, const engine::KeyValueStore* store) override;
    void VisitFields(engine::FieldArchive& a) override;
};

struct BundleCoins {
    std::string id;
    int32_t amount = 0;

    void VisitFields(engine::FieldArchive& a) {
        a("id", id);
        a("amount", amount);
    }
};
