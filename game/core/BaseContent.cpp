/*
 * Fills the display texts of the catalogue records and names their fields for the archive. A
 * horse's name comes from the key-value store if the player saved one, otherwise from the text
 * lookup.
 */
#include "game/core/BaseContent.h"

#include "game/core/PersistentKeys.h"

bool BaseContent::CheckStoreID(std::string_view purchasedId) const {
    // Without this, an empty purchase would match a record whose storeID is empty.
    if (purchasedId.empty()) return false;
    return purchasedId == storeID || purchasedId == id;
}

void BaseContent::VisitFields(engine::FieldArchive& a) {
    a("id", id);
    a("storeID", storeID);
    a("icon", icon);
    a("locaID", locaID);
    a("free", free);
}

void HorseInfo::Init(const TextLookup& text, const engine::KeyValueStore* store) {
    // Without a lookup the text id itself serves as the name.
    const std::string standardName = text ? text(locaStandardName) : locaStandardName;
    horseName = store ? PersistentKeys::Read(*store, PersistentKeys::horseName.For(storeID), standardName)
                      : standardName;
    raceName = text ? text(locaID) : locaID;
}

void HorseInfo::SetName(std::string name, engine::KeyValueStore& store) {
    horseName = std::move(name);
    // Writes horseName, since name has been moved from.
    PersistentKeys::Write(store, PersistentKeys::horseName.For(storeID), horseName);
}

bool HorseInfo::HasCustomName(const engine::KeyValueStore& store) const {
    // The key decides, because Init puts the standard name into horseName too.
    return store.HasKey(PersistentKeys::horseName.For(storeID).name);
}

void HorseInfo::VisitFields(engine::FieldArchive& a) {
    BaseContent::VisitFields(a);
    a("horseRace", horseRace);
    a("locaStandardName", locaStandardName);
}

void ParcourInfo::Init(const TextLookup& text, const engine::KeyValueStore*) {
    locationName = text ? text(locaID) : locaID;
}

void ParcourInfo::VisitFields(engine::FieldArchive& a) {
    BaseContent::VisitFields(a);
    a("filename", filename);
    a("playPublicErrorSounds", playPublicErrorSounds);
}
