#pragma once
// WorldMap and WorldMapLocation: the map of parcour locations. Each marker knows its location's
// state (available, locked on a first start, not bought yet) and shows a lock and a "new" badge;
// tapping it opens the location's course list, explains the lock or opens the store. The map is
// the panel of the UI state worldMap below the persistent UI manager, published as instance while
// it exists; the markers are its children and live as long as it.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/GameTypes.h"
#include "game/ui/OverlayGroup.h"

#include <string>
#include <vector>

class BaseContent;
class ParcourInfo;
namespace UISystem {
class TutorialStep;
}

class WorldMapLocation : public engine::Component {
public:
    enum class State { undef = 0, available = 1, locked = 2, notPurchased = 3 };

    // Authored: the location's catalogue id, its lock picture, its badge and the player's horse
    // shown while it is the place being played (each may be absent).
    std::string id;
    engine::Ref<engine::GameObject> objLocked;
    // The padlock picture inside the lock: hidden where the lock says to start here instead.
    engine::Ref<engine::GameObject> objPadlock;
    engine::Ref<engine::GameObject> objNew;
    engine::Ref<engine::GameObject> objHere;
    // The first-start hint that points at the place to begin (may be absent).
    engine::Ref<UISystem::TutorialStep> firstStartTutorial;
    // Run time.
    const ParcourInfo* info = nullptr;
    State state = State::undef;

    void VisitFields(engine::FieldArchive& a) override;

    void Refresh(bool firstStart);
    bool IsAvailable() const;
    const std::string& parcourID() const { return id; }
    std::string storeID() const;

protected:
    void OnCreated() override;

private:
    engine::Subscription m_click;
};

constexpr auto EnumNameTable(WorldMapLocation::State) {
    using enum WorldMapLocation::State;
    return engine::EnumTable<WorldMapLocation::State>(
        {{undef, "undef"}, {available, "available"}, {locked, "locked"}, {notPurchased, "notPurchased"}});
}

class WorldMap : public UISystem::OverlayGroup {
public:
    // Set at creation, cleared at destruction.
    static inline WorldMap* instance = nullptr;
    // Raised on every tap on a location.
    static inline engine::Event<> OnLocationSelected;

    std::vector<engine::Ref<WorldMapLocation>> locations;

    void Init() override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    bool OnBack() override;
    void OnButton(const std::string& id) override;

    void RefreshLocations();
    void OnLocation(WorldMapLocation& location);
    // A location for sale: its price in coins and, with enough of them, a purchase after a yes.
    void OfferLocation(WorldMapLocation& location);
    void OnPurchase(const BaseContent& content, ContentType type);
    // None of the keys the first ride's result screen writes exists yet.
    static bool IsFirstStart();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void CollectLocations();
    void LoadScene(const std::string& scene, const std::string& state);

    engine::Subscription m_purchases;
    engine::Subscription m_fadeOut;
};
