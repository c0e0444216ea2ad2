#pragma once
// Two notices that can greet the player each time the in-game bar has finished appearing, in
// this order: the news popup, which advertises something new once per application version, and
// the one-time refund of coins for decoration items an earlier release sold and this one no
// longer has. The refund's coins fly to the bar's counter and are credited as they land; the
// legacy keys that trigger it are deleted first, and a refund still in the air when the game
// stops is credited by the reward display, so it is neither lost nor granted twice.
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/UiEnums.h"
#include "game/ui/PopupTypes.h"

#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
class World;
} // namespace engine

enum class NewsMode : int32_t { off = 0, on = 1 };
constexpr auto EnumNameTable(NewsMode) {
    using enum NewsMode;
    return engine::EnumTable<NewsMode>({{off, "off"}, {on, "on"}});
}
HOOFLINE_FIELD_ENUM(NewsMode)

enum class NewsTarget : int32_t { off = 0, store = 1, wheel = 2 };
constexpr auto EnumNameTable(NewsTarget) {
    using enum NewsTarget;
    return engine::EnumTable<NewsTarget>({{off, "off"}, {store, "store"}, {wheel, "wheel"}});
}
HOOFLINE_FIELD_ENUM(NewsTarget)

class News : public engine::Component {
public:
    static inline News* instance = nullptr;

    // Authored.
    NewsMode mode = NewsMode::on;
    bool onlyShowOnce = true;
    // Honoured only in an authoring editor, which this game does not run in: cleared at every show.
    bool forceInEditor = true;
    NewsTarget targetType = NewsTarget::off;
    std::string storeTargetCategory;
    int32_t storeTargetSubCategory = 0;
    std::string storeTargetItem;

    void VisitFields(engine::FieldArchive& a) override;

    // The in-game bar has finished appearing: news first, then the refund check.
    static void OnHudVisible(engine::World& world, bool forceCompensation);
    // Shows the news popup when this version has not shown it yet; true when shown.
    bool ShowNews();
    void OnNewsAnswer(UISystem::PopupRetval answer);

    // Some legacy decoration key exists (scanned prefix by prefix, tiers 1 to 4).
    static bool HasLegacyDecoration(const engine::KeyValueStore& store);
    // The refund popup when due; true when shown.
    static bool CheckDecoRefund(engine::World& world, bool forceCompensation);
    // The refund popup's close: every legacy key goes, then the coins fly to the counter.
    static void GrantDecoRefund(engine::World& world);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
