#pragma once
// Categories and sub-categories of the store catalogue: authored content of the store
// component, in catalogue order. A category also keeps, at run time, its count of new items and
// the items with offer windows. Owned by the store component.
#include "engine/scene/FieldArchive.h"
#include "game/store/IapItem.h"

#include <string>
#include <vector>

namespace Store {

struct IapSubCategory {
    std::string id;
    std::string locaID;
    int index = 0;
    std::vector<IapItem> items;
    int numNew = 0;

    void VisitFields(engine::FieldArchive& a) {
        a("id", id);
        a("locaID", locaID);
        a("index", index);
        a("items", items);
    }
};

struct IapCategory {
    std::string id;
    std::string icon;
    std::string locaIdTitle;
    int priority = 0;
    IapCategoryType style = IapCategoryType::standard;
    bool lockIfNothingToBuy = false;
    std::vector<IapSubCategory> subCategories;
    std::vector<std::string> specialButtons;

    int numNew = 0;
    std::vector<IapItem*> temporaryOfferedItems; // not owned

    void VisitFields(engine::FieldArchive& a) {
        a("id", id);
        a("icon", icon);
        a("locaIdTitle", locaIdTitle);
        a("priority", priority);
        a("style", style);
        a("lockIfNothingToBuy", lockIfNothingToBuy);
        a("subCategories", subCategories);
        a("specialButtons", specialButtons);
    }

    // Higher priority first.
    static bool Compare(const IapCategory& a, const IapCategory& b) { return a.priority > b.priority; }
    // New and available items, per sub-category and in total; a hidden category counts none.
    int CountNewItems();
    // The offered item with the least time left, or none.
    IapItem* GetNextTemporaryItem() const;
};

} // namespace Store
