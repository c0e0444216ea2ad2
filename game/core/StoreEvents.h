#pragma once
// StoreEvents: the store's class-wide events that the parts beside the store follow. The in-game
// bar's coin counter and new-items badge listen from before the store object is activated, and
// the bar shows its shop button only while a store screen listens for the overview request; the
// store is a feature the bar may not include, so the events live here. IngameStore raises them
// and names the same events (IngameStore::OnCurrenciesUpdated, ...).
#include "engine/core/Event.h"

struct StoreEvents {
    // Process-wide, like the store's other events; may be raised with no subscriber.
    // The number of new items after each count.
    static inline engine::Event<int> OnNewItemsChanged;
    // Coins, diamonds, and whether the change was saved.
    static inline engine::Event<int, int, bool> OnCurrenciesUpdated;
    // A request to open the store's overview; the store screens listen.
    static inline engine::Event<> OnShowOverviewRequested;
};
