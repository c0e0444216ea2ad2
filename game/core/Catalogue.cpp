/*
 * Loads the catalogue and makes sure a game can start from it. Text goes from the content source
 * through the JSON parser and the field archive into CleanCatalogue, which drops unusable entries
 * one by one and then asks for at least one free horse and one free parcour location. A missing
 * file, unreadable JSON or a failed check replaces the whole catalogue with the built-in one, so
 * callers get a catalogue in each case and learn of trouble only from the log.
 */
#include "game/core/Catalogue.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace {

// Purchased ids are saved as one "|"-separated list, so an id holding "|" could never be owned.
bool HasBar(const BaseContent& c) {
    return c.id.find('|') != std::string::npos || c.storeID.find('|') != std::string::npos;
}

// The reason doubles as the result, so why must come in empty. The tests form one chain, and only
// the first that applies is reported.
bool UsableHorse(const HorseInfo& h, std::string& why) {
    if (h.id.empty())
        why = "no id";
    else if (HasBar(h))
        why = "an id holds '|'";
    else if (!IsBreed(h.horseRace))
        why = "breed " + engine::ToString(h.horseRace) + " is not a real breed";
    else if (h.locaID.empty() || h.locaStandardName.empty())
        why = "missing text ids";
    return why.empty();
}

bool UsableParcour(const ParcourInfo& p, std::string& why) {
    if (p.id.empty())
        why = "no id";
    else if (HasBar(p))
        why = "an id holds '|'";
    else if (p.filename.empty())
        why = "no folder name";
    else if (p.locaID.empty())
        why = "missing text id";
    return why.empty();
}

bool UsableBundle(const BundleCoins& b, std::string& why) {
    // An empty storeID is no ground for dropping a horse or a location, but an empty id is, in all
    // three lists.
    if (b.id.empty())
        why = "no id";
    else if (b.id.find('|') != std::string::npos)
        why = "the id holds '|'";
    else if (b.amount <= 0)
        why = "amount " + std::to_string(b.amount);
    return why.empty();
}

template <class T, class Check>
void DropUnusable(std::vector<T>& items, const char* list, std::string_view where, Check check) {
    // Usable entries keep their order. The index in the message is the position in the list as
    // read, not in the shortened one.
    std::vector<T> kept;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string why;
        if (check(items[i], why)) {
            kept.push_back(std::move(items[i]));
            continue;
        }
        // Only entries that were not moved into kept get here, so the id is still there to print.
        engine::Log::Error("Catalogue: " + std::string(where) + ": " + list + "[" + std::to_string(i) +
                           "] \"" + items[i].id + "\" dropped: " + why);
    }
    items = std::move(kept);
}

HorseInfo MakeHorse(HorseRace race, std::string id, std::string textBase, bool free) {
    HorseInfo h;
    h.id = id;
    // The id is copied above and moved only here; the other order would leave h.id empty. Both ids
    // of a built-in horse are therefore equal.
    h.storeID = std::move(id);
    h.icon = "icons/horses/" + std::string(engine::ToName(race));
    // The text base "HANOVERIAN" gives "HORSE_HANOVERIAN" for the breed and
    // "HORSE_NAME_HANOVERIAN" for the standard name.
    h.locaID = "HORSE_" + textBase;
    h.locaStandardName = "HORSE_NAME_" + textBase;
    h.horseRace = race;
    h.free = free;
    return h;
}

} // namespace

bool CleanCatalogue(Catalogue& catalogue, std::string_view where) {
    DropUnusable(catalogue.dataHorses, "dataHorses", where, UsableHorse);
    DropUnusable(catalogue.dataParcours, "dataParcours", where, UsableParcour);
    DropUnusable(catalogue.bundleCoins, "bundleCoins", where, UsableBundle);
    // Zero is accepted and means what it says; only a negative value is replaced.
    if (catalogue.decoCompensation < 0) {
        engine::Log::Error("Catalogue: " + std::string(where) + ": decoCompensation " +
                           std::to_string(catalogue.decoCompensation) + " is negative, using " +
                           std::to_string(Catalogue::kDefaultDecoCompensation));
        catalogue.decoCompensation = Catalogue::kDefaultDecoCompensation;
    }
    // Checked after the dropping, so a free horse that was unusable does not count.
    const bool freeHorse = std::any_of(catalogue.dataHorses.begin(), catalogue.dataHorses.end(),
                                       [](const HorseInfo& h) { return h.free; });
    const bool freeParcour = std::any_of(catalogue.dataParcours.begin(), catalogue.dataParcours.end(),
                                         [](const ParcourInfo& p) { return p.free; });
    // Both lacks are logged before returning, so one run shows them together.
    if (!freeHorse) engine::Log::Error("Catalogue: " + std::string(where) + ": no free horse");
    if (!freeParcour) engine::Log::Error("Catalogue: " + std::string(where) + ": no free parcour location");
    return freeHorse && freeParcour;
}

Catalogue ParseCatalogue(std::string_view text, std::string_view where) {
    // With exceptions off, bad text yields a discarded value, tested below. Valid JSON that is not
    // an object, such as a list, is refused as well.
    engine::Json json = engine::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("Catalogue: " + std::string(where) +
                           " is not valid JSON, using the built-in catalogue");
        return BuiltInCatalogue();
    }
    Catalogue catalogue;
    // Set before the read, so the default is what the archive starts from.
    catalogue.decoCompensation = Catalogue::kDefaultDecoCompensation;
    engine::FieldArchive archive(engine::FieldArchive::Mode::Read, json, nullptr, std::string(where));
    catalogue.VisitFields(archive);
    // Has to follow VisitFields, which is what tells the archive the known names.
    archive.ReportUnknownFields();
    if (!CleanCatalogue(catalogue, where)) {
        engine::Log::Error("Catalogue: " + std::string(where) +
                           " cannot start a game, using the built-in catalogue");
        return BuiltInCatalogue();
    }
    return catalogue;
}

Catalogue LoadCatalogue(const engine::ContentSource& source, std::string_view path) {
    // An unset source is treated like a missing file instead of being called.
    std::optional<std::string> text = source ? source(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("Catalogue: " + std::string(path) + " not found, using the built-in catalogue");
        return BuiltInCatalogue();
    }
    return ParseCatalogue(*text, path);
}

// The result is returned without passing CleanCatalogue, so entries here must meet its rules by
// themselves: a free horse, a free location, positive amounts and no "|" in an id.
Catalogue BuiltInCatalogue() {
    // Matches the first entries of the shipped asset, so saves made with either stay valid.
    Catalogue c;
    c.dataHorses.push_back(MakeHorse(HorseRace::hanoverian, "horse_hanoverian", "HANOVERIAN", true));
    ParcourInfo meadow;
    meadow.id = "meadow";
    meadow.storeID = "location_meadow";
    meadow.icon = "icons/locations/meadow";
    meadow.locaID = "LOCATION_MEADOW";
    meadow.free = true;
    meadow.filename = "Meadow";
    meadow.playPublicErrorSounds = true;
    c.dataParcours.push_back(meadow);
    c.bundleCoins = {{"coins_small", 500}, {"coins_medium", 1500}, {"coins_large", 4000}};
    c.decoCompensation = Catalogue::kDefaultDecoCompensation;
    return c;
}
