/*
 * Gives each test a running store whose date the test moves itself. Start() puts the services,
 * catalogue and purchase listener in place, activates the store object and runs a few frames; the
 * test then acts through the protected pointers and reads what was announced from purchases.
 * AdvanceHours() changes the kept date and Frames() passes it to the world, so Start() has to come
 * before either of them.
 */
#pragma once
// A world with an in-memory key-value store, the desktop store simulator and a store reading a
// small test catalogue. Restart() builds a new world over the same key-value store (and the same
// receipts file, when one is given), the way the app starts again.
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerNotices.h"
#include "engine/core/World.h"
#include "engine/services/simulator/StoreSimulator.h"
#include "engine/storage/KeyValueStore.h"
#include "game/store/IngameStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace storetest {

// Both locations share sku.loc. bundle_b holds horse_a, which is also sold alone, and extra, which
// has no entry of its own.
inline constexpr const char* kCatalogue = R"({
  "categoryCoins": "Currencies", "categoryDiamonds": "Currencies",
  "startCoinsFree": 30, "startDiamondsFree": 2,
  "categories": [
    {"id": "Horses", "subCategories": [{"id": "all", "index": 0, "items": [
      {"id": "horse_a", "priceCoins": 100, "priceDiamonds": 10, "requestPopup": false},
      {"id": "horse_popup", "priceCoins": 50},
      {"id": "offer", "priceCoins": 10, "requestPopup": false,
       "specialOfferTimes": [{"hoursStart": 24, "hoursEnd": 48}]},
      {"id": "bundle_b", "type": "bundle", "priceDiamonds": 20, "requestPopup": false,
       "contents": {"coins": 5, "items": [{"id": "horse_a", "amount": 1}, {"id": "extra", "amount": 2}]}}
    ]}]},
    {"id": "Locations", "subCategories": [{"id": "all", "index": 0, "items": [
      {"id": "loc_money", "sku": {"skuGoogle": "sku.loc"}},
      {"id": "loc_dup", "sku": {"skuGoogle": "sku.loc"}}
    ]}]},
    {"id": "Currencies", "subCategories": [{"id": "coins", "index": 0, "items": [
      {"id": "coins_pack", "type": "currency", "consumable": true, "sku": {"skuGoogle": "sku.coins"},
       "contents": {"coins": 500}}
    ]}]}
  ]
})";

inline engine::DateTime StartDate() {
    return *engine::DateTime::FromParts(2026, 3, 1, 10, 0, 0);
}

class StoreFixture : public testing::Test {
protected:
    void TearDown() override {
        // The callbacks are static and outlive the world, so they are cleared here or they would
        // carry over into the next test.
        m_world.reset();
        Store::IngameStore::ClearCallbacks();
    }

    // A new world over the kept key-value store; runs frames until the simulator has answered.
    void Start(std::filesystem::path receipts = {}, engine::StoreSimulatorSettings settings = {}) {
        // Destroys the old world before building the next, so two stores never work on the same kv
        // at once.
        m_world.reset();
        m_world = std::make_unique<engine::World>();
        m_world->wallClock().SetVirtual(m_now);
        m_world->services().Provide<engine::KeyValueStore>(kv);
        notices = std::make_shared<engine::PlayerNotices>();
        m_world->services().Provide<engine::PlayerNotices>(notices);
        simulator =
            std::make_shared<engine::StoreSimulator>(*m_world, std::move(receipts), std::move(settings));
        m_world->services().Provide<engine::PurchaseService>(simulator);
        engine::GameObject& object = m_world->CreateObject("Store");
        // The object stays inactive until the catalogue is loaded and the listener subscribed;
        // otherwise purchases announced while the store loads would be missed.
        object.SetActive(false);
        store = &object.AddComponent<Store::IngameStore>();
        store->LoadCatalogueText(kCatalogue, "test catalogue");
        purchases.clear();
        // OnPurchase is static, so a subscription from an earlier Start() would still be live and
        // record each purchase twice.
        m_subscriptions.Clear();
        m_subscriptions += Store::IngameStore::OnPurchase.Subscribe(
            [this](const Store::PurchaseData& p) { purchases.push_back(p); });
        object.SetActive(true);
        Frames(3);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_world->wallClock().SetVirtual(m_now);
            m_world->RunFrame(0.02f);
        }
    }

    void AdvanceHours(double hours) {
        // m_now belongs to the fixture, not the world, so a later Start() carries on from the
        // moved date: 25 hours on is 11:00 on 2 March.
        m_now = m_now.AddHours(hours);
        Frames(1);
    }

    std::vector<std::string> PurchaseIds() const {
        std::vector<std::string> ids;
        for (const auto& p : purchases)
            ids.push_back(p.id());
        return ids;
    }

    // Googletest builds a new fixture object per test, so saved data survives Start() but does not
    // pass between tests.
    std::shared_ptr<engine::KeyValueStore> kv = engine::KeyValueStore::CreateInMemory();
    std::shared_ptr<engine::StoreSimulator> simulator;
    std::shared_ptr<engine::PlayerNotices> notices;
    // Owned by the world and replaced by each Start(); a copy of the pointer kept across a restart
    // dangles.
    Store::IngameStore* store = nullptr;
    std::vector<Store::PurchaseData> purchases;

private:
    std::unique_ptr<engine::World> m_world;
    engine::DateTime m_now = StartDate();
    engine::SubscriptionSet m_subscriptions;
};

} // namespace storetest
