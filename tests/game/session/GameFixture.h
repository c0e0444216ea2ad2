#pragma once
// A world with an in-memory key-value store, a small authored catalogue and stand-ins for the
// store and the sound player, so the game state can be started, restarted and questioned.
#include "game/RecordingServices.h"
#include "game/session/Game.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The store as the game sees it. Records what it was told and when.
class FakeStore : public engine::Component, public IStoreLink {
public:
    GameStoreCallbacks callbacks;
    bool callbacksWhenCreated = false;
    // Announced from the creation hook, the way a store reports its save while it loads.
    std::vector<std::string> announceOnCreate;
    std::vector<std::string> known;
    std::map<std::string, StoreItemFacts> items;
    int coinsAdded = 0;
    int coinSaves = 0;
    engine::Event<const StorePurchase&> purchase;
    engine::Event<int32_t> sound;

    void SetGameCallbacks(GameStoreCallbacks c) override { callbacks = std::move(c); }
    void ClearGameCallbacks() override { callbacks = {}; }
    engine::Event<const StorePurchase&>& PurchaseEvent() override { return purchase; }
    engine::Event<int32_t>& StoreSoundEvent() override { return sound; }
    void RepurchaseAll() override {
        for (const std::string& id : known)
            purchase.Raise({id, -1});
    }
    std::optional<StoreItemFacts> FindItem(std::string_view id) const override {
        auto it = items.find(std::string(id));
        return it == items.end() ? std::nullopt : std::optional<StoreItemFacts>(it->second);
    }
    void AddCoins(int32_t amount, bool save) override {
        coinsAdded += amount;
        coinSaves += save ? 1 : 0;
    }
    void ShowItem(const std::string&, bool) override {}
    void ShowOverview() override {}
    void ShowCategory(const std::string&, int32_t, int32_t, const std::string&, bool) override {}

protected:
    void OnCreated() override {
        callbacksWhenCreated = static_cast<bool>(callbacks.checkAvailability);
        for (const std::string& id : announceOnCreate)
            purchase.Raise({id, -1});
    }
};

using FakeSounds = RecordingSoundPlayer;

inline HorseInfo TestHorse(HorseRace race, std::string id, bool free) {
    HorseInfo h;
    h.id = id;
    h.storeID = "store_" + id;
    h.locaID = "RACE_" + id;
    h.locaStandardName = "NAME_" + id;
    h.horseRace = race;
    h.free = free;
    return h;
}

inline ParcourInfo TestParcour(std::string id, bool free) {
    ParcourInfo p;
    p.id = id;
    p.storeID = "location_" + id;
    p.locaID = "LOC_" + id;
    p.filename = id;
    p.free = free;
    return p;
}

class GameFixture : public ::testing::Test {
protected:
    std::shared_ptr<engine::KeyValueStore> kv{engine::KeyValueStore::CreateInMemory()};
    std::shared_ptr<FakeSounds> sounds = std::make_shared<FakeSounds>();
    std::unique_ptr<engine::World> world;
    Game* game = nullptr;
    FakeStore* store = nullptr;
    // Set before Start to shape the store.
    std::vector<std::string> storeAnnounces;
    std::map<std::string, StoreItemFacts> storeItems;

    void TearDown() override { world.reset(); }

    // Runs before the game object is activated (more links, authored fields).
    std::function<void(engine::World&, Game&)> beforeActivate;

    // A world like the first scene: the game state, an inactive store object, one frame run.
    void Start() {
        world.reset();
        world = std::make_unique<engine::World>();
        world->services().Provide<engine::KeyValueStore>(kv);
        world->services().Provide<ISoundPlayer>(sounds);

        engine::GameObject& storeObject = world->CreateObject("Store");
        storeObject.SetActive(false);
        store = &storeObject.AddComponent<FakeStore>();
        store->announceOnCreate = storeAnnounces;
        store->known = storeAnnounces;
        store->items = storeItems;

        engine::GameObject& object = world->CreateObject("Game");
        object.SetActive(false);
        game = &object.AddComponent<Game>();
        game->dataHorses = {TestHorse(HorseRace::unicorn, "unicorn", false),
                            TestHorse(HorseRace::hanoverian, "hanoverian", true),
                            TestHorse(HorseRace::mustang, "mustang", false)};
        game->dataParcours = {TestParcour("meadow", true), TestParcour("beach", false)};
        game->bundleCoins = {{"coins_small", 500}};
        game->ingameStoreObject = &storeObject;
        if (beforeActivate) beforeActivate(*world, *game);
        object.SetActive(true);
        world->RunFrame(0.02f);
    }
    // The platform's way out (flush at quit), then a new start over the same store.
    void Restart() {
        world->Quit();
        kv->Flush();
        Start();
    }
};
