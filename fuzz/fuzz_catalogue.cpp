// Feeds arbitrary text to the two catalogues: the game's content catalogue (horses, locations,
// items) and the store's catalogue of categories and items. The first input byte picks which.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Catalogue.h"
#include "game/store/IngameStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        (void)ParseCatalogue(text, "fuzz");
        return 0;
    }
    engine::World world;
    engine::GameObject& object = world.CreateObject("Store");
    object.SetActive(false);
    auto& store = object.AddComponent<Store::IngameStore>();
    if (store.LoadCatalogueText(text, "fuzz")) {
        for (int i = 0; i < store.GetCategoryCount(); ++i)
            (void)store.GetCategory(i);
        (void)store.CountNewItems();
    }
    return 0;
}
