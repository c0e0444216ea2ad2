#pragma once
// AssetsDictionary: the authored table from the obstacle names stored in course files to the
// resource paths of their templates. A content asset loaded with the parcours scene and owned
// by its scene logic; the map is rebuilt whenever the asset is enabled. Names read from a file
// are only ever keys into this table, never paths of their own.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct AssetPath {
    std::string path; // packaged resource path of the template
    std::string name; // the template's name, as stored in course files
};

class AssetsDictionary {
public:
    // Authored content: one entry per template that a course file may name.
    std::vector<AssetPath> assetsNames;
    // Built from assetsNames: template name to resource path.
    std::map<std::string, std::string, std::less<>> assetsNameMap;

    int32_t totalAssetsCount() const { return static_cast<int32_t>(assetsNames.size()); }

    // Rebuilds assetsNameMap in array order. Names must be unique; a repeated name keeps its
    // first entry and is logged as a content error.
    void GenerateFromSerializedValues();

    // The template's resource path, or nullptr (with the error "Asset '{name}' not present in
    // asset map") for an unknown name.
    const std::string* GetAsset(std::string_view assetName) const;
    // nullptr for an index outside [0, totalAssetsCount).
    const AssetPath* GetAssetByIndex(int32_t index) const;
    // The index-th entry whose name has a "_" and whose text before the first "_" equals
    // `location` ignoring ASCII case; nullptr when there are fewer.
    const AssetPath* GetAssetByIndex(int32_t index, std::string_view location) const;
};
