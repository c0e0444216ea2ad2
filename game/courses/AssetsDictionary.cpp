/*
 * Looks up obstacle templates in two ways: by name through the map, which
 * GenerateFromSerializedValues must have built first, or by position straight from the authored
 * array, which needs no map.
 */
#include "game/courses/AssetsDictionary.h"

#include "engine/core/Log.h"

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

void AssetsDictionary::GenerateFromSerializedValues() {
    assetsNameMap.clear();
    for (const AssetPath& entry : assetsNames) {
        if (!assetsNameMap.emplace(entry.name, entry.path).second) {
            engine::Log::Error("AssetsDictionary: duplicate asset name '" + entry.name + "'");
        }
    }
}

// The pointer leads into the map, so it must not be kept across a rebuild, which clears the map.
const std::string* AssetsDictionary::GetAsset(std::string_view assetName) const {
    const auto it = assetsNameMap.find(assetName);
    if (it == assetsNameMap.end()) {
        engine::Log::Error("Asset '" + std::string(assetName) + "' not present in asset map");
        return nullptr;
    }
    return &it->second;
}

const AssetPath* AssetsDictionary::GetAssetByIndex(int32_t index) const {
    if (index < 0 || index >= totalAssetsCount()) return nullptr;
    return &assetsNames[static_cast<std::size_t>(index)];
}

// Counts only matching entries, in array order. With "Wood_A", "Stone_B" and "wood_C", index 1 for
// "WOOD" gives "wood_C"; index 2 gives nullptr.
const AssetPath* AssetsDictionary::GetAssetByIndex(int32_t index, std::string_view location) const {
    if (index < 0) return nullptr;
    int32_t seen = 0;
    for (const AssetPath& entry : assetsNames) {
        const std::size_t underscore = entry.name.find('_');
        if (underscore == std::string::npos) continue;
        // The whole prefix must match, so "Wood" does not find "Woods_A".
        if (!EqualsIgnoringAsciiCase(std::string_view(entry.name).substr(0, underscore), location)) continue;
        if (seen == index) return &entry;
        ++seen;
    }
    return nullptr;
}
