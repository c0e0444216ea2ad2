/*
 * Counts the new items of a category for its badges and finds the running offer that closes first,
 * both from the current availability and time left of its items.
 */
#include "game/store/IapCategory.h"

namespace Store {

int IapCategory::CountNewItems() {
    numNew = 0;
    for (auto& sub : subCategories) {
        // Reset before the hidden check, so a category that became hidden does not keep an old
        // count.
        sub.numNew = 0;
        if (style == IapCategoryType::hidden) continue;
        for (const auto& item : sub.items)
            if (item.isNew && item.GetAvailability() == Availability::available) ++sub.numNew;
        numNew += sub.numNew;
    }
    return numNew;
}

IapItem* IapCategory::GetNextTemporaryItem() const {
    IapItem* best = nullptr;
    engine::TimeSpan bestLeft = engine::TimeSpan::MaxValue();
    for (IapItem* item : temporaryOfferedItems) {
        const engine::TimeSpan left = item->GetTimeLeft();
        if (left <= engine::TimeSpan::Zero()) continue;
        // On equal times the earlier item in the list stays. Times of 5, 2 and 2 hours give the
        // second item.
        if (!best || left < bestLeft) {
            best = item;
            bestLeft = left;
        }
    }
    return best;
}

} // namespace Store
