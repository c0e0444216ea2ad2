#pragma once
// OfferForCoins: until the store's screens exist, what the child taps to buy (a place on the
// map, a horse in its box) sells itself through the store's back end: with enough coins (or
// diamonds, for what is sold for those) a yes/no question with the price, else how much it
// costs; never a silent tap.
#include <functional>
#include <string>

namespace engine {
class World;
}

namespace UISystem {

struct CoinOfferTexts {
    // Shown when the player has too few coins; "%COSTS%" becomes the price.
    std::string needCoins;
    // Shown when the store does not sell the item for coins (nor for diamonds, when that text is set).
    std::string notForSale;
    // Shown when the item is sold for diamonds and the player has too few; empty: coins only.
    std::string needDiamonds;
};

// `bought` runs after the player's yes, once the store was asked to sell.
void OfferForCoins(engine::World& world, const std::string& storeId, const CoinOfferTexts& texts,
                   std::function<void()> bought);

} // namespace UISystem
