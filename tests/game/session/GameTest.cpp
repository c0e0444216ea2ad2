/*
 * Drives a real Game through start, purchases, selection, rewards and teardown, and checks it by
 * its saved strings, static events, log lines and the calls its fakes recorded. The fixture's
 * key-value store outlives the worlds built on it, so what one start saves is what the next reads.
 * Seeds, store items and beforeActivate must be set before Start, which is when they are used.
 * Each Start also replaces the game and store pointers, so tests read them afresh afterwards.
 */
#include "GameFixture.h"

#include "game/core/PersistentKeys.h"
#include "game/core/services/IGameSettings.h"
#include "game/courses/CourseSaveData.h"
#include "game/services/LocaManager.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Game::OnPurchase is static, so a spy can be made before Start. The handler holds this, so the
// spy must stay where it was built while its subscription lives.
struct PurchaseSpy {
    std::vector<std::pair<std::string, ContentType>> raised;
    engine::Subscription sub = Game::OnPurchase.Subscribe(
        [this](const BaseContent& c, ContentType t) { raised.emplace_back(c.id, t); });
};

} // namespace

// The list is split at each '|', so a closing separator yields a last empty piece: two ids and two
// bars give three entries. Saving must give back the same text, or the string would change with
// each load and save.
TEST_F(GameFixture, PurchaseListKeepsTheTrailingPieceAndSavesTheSameValue) {
    kv->SetString("purchases", "store_unicorn|location_beach|");
    Start();
    EXPECT_EQ(game->purchases, (std::vector<std::string>{"store_unicorn", "location_beach", ""}));
    game->Save();
    EXPECT_EQ(kv->GetString("purchases"), "store_unicorn|location_beach|");

    // A fresh store reads as one empty piece, and saving it writes nothing but the empty string.
    kv->DeleteKey("purchases");
    Start();
    EXPECT_EQ(game->purchases, std::vector<std::string>{""});
    game->Save();
    EXPECT_EQ(kv->GetString("purchases", "absent"), "");
}

TEST_F(GameFixture, PurchasesUnlockContentOnceAndReplaysChangeNothing) {
    Start();
    PurchaseSpy spy;
    // This id matches by store id, "beach" by content id, and the list keeps whichever id arrived.
    // The coin bundle unlocks no content, so it raises no event; it credits 500 coins with one
    // save and is the one purchase of the three that plays "buy".
    game->OnPurchased({"store_mustang", 0});
    game->OnPurchased({"beach", 0}); // a parcour matches by its content id as well
    game->OnPurchased({"coins_small", 500});
    ASSERT_EQ(spy.raised.size(), 2u);
    EXPECT_EQ(spy.raised[0], std::make_pair(std::string("mustang"), ContentType::horse));
    EXPECT_EQ(spy.raised[1], std::make_pair(std::string("beach"), ContentType::parcour));
    EXPECT_EQ(store->coinsAdded, 500);
    EXPECT_EQ(store->coinSaves, 1);
    EXPECT_EQ(sounds->played, std::vector<std::string>{"buy"});
    const std::string saved = kv->GetString("purchases");
    EXPECT_EQ(saved, "store_mustang|beach|coins_small|");

    // Replays (contained coins -1) of listed ids: no event, no coins, no sound, same save.
    store->known = {"store_mustang", "beach", "coins_small"};
    game->Play(true);
    game->OnPurchased({"", 10}); // an empty id is never listed, but contained coins still sound
    // The second sound belongs to the empty id; its 10 coins are not credited, so the total stays
    // at 500.
    EXPECT_EQ(spy.raised.size(), 2u);
    EXPECT_EQ(store->coinsAdded, 500);
    EXPECT_EQ(sounds->played.size(), 2u);
    EXPECT_EQ(kv->GetString("purchases"), saved);
}

TEST_F(GameFixture, IdsHoldingTheListSeparatorAreRefused) {
    Start();
    LogCapture log;
    // A '|' inside an id would come back from the saved string as two ids, "a" and "b", so the
    // purchase is refused and the save stays empty.
    game->OnPurchased({"a|b", 0});
    game->Save();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game.OnPurchased: id contains '|'"));
    EXPECT_EQ(kv->GetString("purchases"), "");
}

TEST_F(GameFixture, StoreAnswersForConsumablesBundlesAndUnknownItems) {
    storeItems = {
        {"booster_pack", {true, false}}, {"store_unicorn", {false, false}}, {"gift", {false, true}}};
    Start();
    game->OnPurchased({"booster_pack", 0});
    game->OnPurchased({"store_unicorn", 0});
    game->OnPurchased({"coins_small", 0});

    struct Case {
        std::string id;
        Availability availability;
        int32_t current, max;
    };
    // Count and availability are separate answers: coins_small and gift report 1 of 1 and still
    // read as available, while store_unicorn at 1 of 1 is maxPurchased. A max of -1 means no
    // limit.
    const Case cases[] = {
        {"booster_pack", Availability::available, 0, -1},    // bought consumable: no limit
        {"store_unicorn", Availability::maxPurchased, 1, 1}, // bought non-consumable
        {"coins_small", Availability::available, 1, 1},      // one-time bundle the store does not list
        {"gift", Availability::available, 1, 1},             // the store's own save lists it
        {"unknown", Availability::available, 0, 1},
    };
    for (const Case& c : cases) {
        int32_t current = -7, max = -7;
        engine::TimeSpan left;
        EXPECT_EQ(game->CheckAvailability(c.id), c.availability) << c.id;
        EXPECT_TRUE(game->GetItemData(c.id, current, max, left)) << c.id;
        EXPECT_EQ(current, c.current) << c.id;
        EXPECT_EQ(max, c.max) << c.id;
        EXPECT_EQ(left, engine::TimeSpan::MaxValue()) << c.id;
    }
    // The flag decides how a bought consumable counts: true keeps it available, as the default
    // does above, and false treats its one purchase as the limit. WasPurchased says no for it
    // although its id was bought.
    EXPECT_EQ(game->CheckAvailability("booster_pack", true), Availability::available);
    EXPECT_EQ(game->CheckAvailability("booster_pack", false), Availability::maxPurchased);
    EXPECT_TRUE(game->WasPurchased("store_unicorn"));
    EXPECT_FALSE(game->WasPurchased("booster_pack"));
}

TEST_F(GameFixture, StoreIsWiredBeforeItsObjectIsActivated) {
    // The store announces its save while it is being created: Game must already listen.
    storeAnnounces = {"store_mustang"};
    // The spy comes first because the announcement is raised inside Start, when the store object
    // is activated and its OnCreated runs. storeAnnounces also fills the fake's known list, yet
    // just one event may arrive.
    PurchaseSpy spy;
    Start();
    EXPECT_TRUE(store->callbacksWhenCreated);
    EXPECT_TRUE(store->gameObject().activeSelf());
    ASSERT_EQ(spy.raised.size(), 1u);
    EXPECT_EQ(spy.raised[0].first, "mustang");
    EXPECT_EQ(store->callbacks.checkAvailability("store_mustang"),
              Availability::available); // store knows no item
}

TEST_F(GameFixture, FreshStartSelectsFirstFreeEntriesAndStoresThem) {
    Start();
    ASSERT_NE(game->selectedHorse(), nullptr);
    // Unicorn is first in the catalogue but not free, so hanoverian, the first free horse, is
    // chosen. The horse is stored by its race name, which depends on the language, and the parcour
    // by its id.
    EXPECT_EQ(game->selectedHorse()->horseRace, HorseRace::hanoverian);
    EXPECT_EQ(game->selectedParcours()->id, "meadow");
    EXPECT_EQ(kv->GetString("selectedHorse"), game->selectedHorse()->raceName);
    EXPECT_EQ(kv->GetString("selectedParcours"), "meadow");
    EXPECT_FALSE(kv->HasKey("selectedCourse"));
}

TEST_F(GameFixture, StoredSelectionFallsBackWhenUnknownOrNotOwned) {
    struct Case {
        std::string horse, parcour, purchases;
        HorseRace wantHorse;
        std::string wantParcour;
    };
    // Without a LocaManager the race name is the text id itself, so "RACE_mustang" is a valid
    // stored name. An unowned or unknown horse falls back to hanoverian; in the last case unicorn
    // wins because it is bought and stands earlier in the catalogue.
    const Case cases[] = {
        {"RACE_mustang", "beach", "", HorseRace::hanoverian, "meadow"},                 // not owned
        {"RACE_mustang", "beach", "store_mustang|beach|", HorseRace::mustang, "beach"}, // owned
        {"Mustang auf Deutsch", "nowhere", "", HorseRace::hanoverian, "meadow"},        // unknown
        {"", "", "store_unicorn|", HorseRace::unicorn, "meadow"}, // listed, store silent
    };
    for (const Case& c : cases) {
        // Each Start writes its selection back, so without this wipe the next case would inherit
        // it.
        kv->DeleteAll();
        if (!c.horse.empty()) kv->SetString("selectedHorse", c.horse);
        if (!c.parcour.empty()) kv->SetString("selectedParcours", c.parcour);
        kv->SetString("purchases", c.purchases);
        if (c.horse.empty()) storeItems = {{"store_unicorn", {false, false}}};
        Start();
        ASSERT_NE(game->selectedHorse(), nullptr) << c.horse;
        EXPECT_EQ(game->selectedHorse()->horseRace, c.wantHorse) << c.horse;
        EXPECT_EQ(game->selectedParcours()->id, c.wantParcour) << c.parcour;
        // The fallback is written back under the name of the language in use.
        EXPECT_EQ(kv->GetString("selectedHorse"), game->selectedHorse()->raceName) << c.horse;
        storeItems.clear();
    }
}

TEST_F(GameFixture, SelectionWithoutMatchChangesNothing) {
    Start();
    LogCapture log;
    int horseEvents = 0;
    bool lastInstant = false;
    auto sub = Game::OnHorseSelected.Subscribe([&](const HorseInfo&, bool instant) {
        ++horseEvents;
        lastInstant = instant;
    });
    game->SelectHorse(HorseRace::pegasus, true);
    game->SelectParcour("");
    EXPECT_EQ(horseEvents, 0);
    EXPECT_EQ(game->selectedHorse()->horseRace, HorseRace::hanoverian);
    EXPECT_EQ(game->selectedParcours()->id, "meadow");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Mustang is neither free nor bought here, yet SelectHorse accepts it: it needs a catalogue
    // entry, not ownership. Ownership counts when a stored selection is read, so a restart would
    // fall back to hanoverian.
    game->SelectHorse(HorseRace::mustang, true);
    EXPECT_EQ(horseEvents, 1);
    EXPECT_TRUE(lastInstant);
    EXPECT_EQ(kv->GetString("selectedHorse"), "RACE_mustang");
}

TEST_F(GameFixture, CatalogueWithoutAnythingFreeOrBoughtSelectsNothing) {
    // Start would fill in free entries, so the world is built by hand. The object stays inactive
    // until its lists are set, and the log capture begins before activation so that the error is
    // caught.
    world = std::make_unique<engine::World>();
    world->services().Provide<engine::KeyValueStore>(kv);
    engine::GameObject& object = world->CreateObject("Game");
    object.SetActive(false);
    game = &object.AddComponent<Game>();
    game->dataHorses = {TestHorse(HorseRace::unicorn, "unicorn", false)};
    game->dataParcours = {TestParcour("beach", false)};
    LogCapture log;
    object.SetActive(true);
    world->RunFrame(0.02f);
    // The authored catalogue cannot start a game, so the built-in one takes over.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot start a game"));
    ASSERT_NE(game->selectedHorse(), nullptr);
    EXPECT_TRUE(game->selectedHorse()->free);
    EXPECT_TRUE(game->selectedParcours()->free);
}

TEST_F(GameFixture, SecondGameStateRemovesItself) {
    Start();
    engine::GameObject& copy = world->CreateObject("Game2");
    // The duplicate takes its whole GameObject with it, not just the component, and must leave
    // instance() and the first game's selection as they were.
    copy.AddComponent<Game>();
    world->RunFrame(0.02f);
    EXPECT_EQ(Game::instance(), game);
    EXPECT_EQ(world->Find("Game2"), nullptr);
    EXPECT_NE(game->selectedHorse(), nullptr);
}

class TestGlobal : public IGlobal {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

TEST_F(GameFixture, GlobalsAreInitialisedOnceAndDuplicatesLogged) {
    Start();
    engine::GameObject& holder = world->CreateObject("Globals");
    auto& wheel = holder.AddComponent<TestGlobal>();
    wheel.id = GlobalID::wheelOfFortune;
    auto& other = holder.AddComponent<TestGlobal>();
    other.id = GlobalID::wheelOfFortune;
    auto& plain = holder.AddComponent<TestGlobal>();
    LogCapture log;
    // The first global to claim an id keeps it: wheel is registered and run, other brings the same
    // id and is logged without its Init being called, and plain, listed twice, runs twice.
    game->InitGlobals({&wheel, &other, &plain, &plain});
    EXPECT_EQ(wheel.inits, 1);
    EXPECT_EQ(other.inits, 0);
    EXPECT_EQ(plain.inits, 2); // undef is never registered, so it runs each time it is met
    EXPECT_EQ(game->GetGlobal(GlobalID::wheelOfFortune), &wheel);
    EXPECT_EQ(game->GetGlobal(GlobalID::undef), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Game.InitGlobals(): wheelOfFortune already set!"));
}

TEST_F(GameFixture, CameraRigsSwitchAndAbsentOnesAreSkipped) {
    Start();
    engine::GameObject& free = world->CreateObject("CamFree");
    engine::GameObject& care = world->CreateObject("CamCare");
    game->camFree = &free;
    game->camCare = &care;
    // Just two rigs are set, so SetCam has to step over the null ones while it turns the chosen
    // rig on and the other off.
    game->SetCam(CamType::care);
    EXPECT_FALSE(free.activeSelf());
    EXPECT_TRUE(care.activeSelf());
    EXPECT_EQ(game->GetCamObject(CamType::riding), nullptr);
    EXPECT_EQ(game->GetCamObject(static_cast<CamType>(7)), nullptr);
    game->SetCam(CamType::free);
    EXPECT_TRUE(free.activeSelf());
    EXPECT_FALSE(care.activeSelf());
}

TEST_F(GameFixture, RewardsWithoutDisplayAreCreditedAndUnknownItemsLogged) {
    Start();
    LogCapture log;
    // No IRewardDisplay is provided, so there is no flight to wait for and the coins go straight
    // to the store. The empty id adds nothing (25, not 50), and the unknown id is logged.
    game->CollectReward("coins", 25, {0.0f, 0.0f});
    game->CollectReward("", 25, {0.0f, 0.0f});
    game->CollectReward("booster_unknown", 1, {0.0f, 0.0f});
    EXPECT_EQ(store->coinsAdded, 25);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Global.CollectReward: id unknown - booster_unknown"));
}

TEST_F(GameFixture, StateChangesAreAnnouncedAndLoggedByName) {
    Start();
    LogCapture log;
    GameState seen = GameState::undef;
    auto sub = Game::OnStateChance.Subscribe([&](GameState s) { seen = s; });
    EXPECT_EQ(game->gameState(), GameState::undef);
    game->SetState(GameState::paddock);
    EXPECT_EQ(seen, GameState::paddock);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameState: paddock"));
}

TEST_F(GameFixture, CustomHorseNamesSurviveARestart) {
    Start();
    HorseInfo* horse = game->GetHorseInfoForEdit(HorseRace::mustang);
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->horseName, "NAME_mustang");
    EXPECT_FALSE(horse->HasCustomName(*kv));
    // SetName writes to the store it is handed, under "horseName" followed directly by the store
    // id. The restart builds a new Game, so the horse is looked up again instead of read through
    // this pointer.
    horse->SetName("Blitz", *kv);
    Restart();
    EXPECT_EQ(game->GetHorseInfo(HorseRace::mustang)->horseName, "Blitz");
    EXPECT_TRUE(kv->HasKey("horseNamestore_mustang"));
}

// A value inserted earlier in an enum shifts those after it: a new race ahead of FromHell would
// make it 22 and COUNT 23, failing both checks.
TEST(GameConstants, NumbersAreFixed) {
    EXPECT_EQ(static_cast<int>(HorseRace::FromHell), 21);
    EXPECT_EQ(static_cast<int>(HorseRace::COUNT), 22);
    EXPECT_EQ(static_cast<int>(GlobalID::COUNT), 4);
    EXPECT_EQ(static_cast<int>(CamType::editor), 3);
    EXPECT_EQ(Catalogue::kDefaultDecoCompensation, 100);
}

TEST_F(GameFixture, CourseStatisticsUseTheStoreAndTheSelectedLocation) {
    // The index is kept per parcour, with the id appended to the key. Beach also has to be owned,
    // hence the purchase; otherwise the selection would fall back to meadow and the 4 would not be
    // found.
    kv->SetInt("lastPlayedCourseIndexbeach", 4);
    kv->SetString("purchases", "location_beach|");
    kv->SetString("selectedParcours", "beach");
    Start();
    EXPECT_EQ(CourseSaveData::Store(), kv.get());
    EXPECT_EQ(Game::LastPlayedCourseIndex(), 4);
    world.reset();
    EXPECT_EQ(CourseSaveData::Store(), nullptr);
}

namespace {

// Race names differ between the two languages while the horse's own name is the same, so a change
// of language breaks a match by race name.
std::optional<std::string> SmallTable(std::string_view path) {
    const bool german = path == "xml/loca_de";
    if (!german && path != "xml/loca_en") return std::nullopt;
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><language id=")") + (german ? "de" : "en") +
           R"("><Default><FONT>latin</FONT><RACE_hanoverian>)" + (german ? "Hannoveraner" : "Hanoverian") +
           "</RACE_hanoverian><RACE_mustang>" + (german ? "Mustang (de)" : "Mustang") +
           "</RACE_mustang><NAME_mustang>Spirit</NAME_mustang></Default></language>";
}

std::unique_ptr<LocaManager> Texts(const char* locale) {
    LocaManager::Services services;
    services.readResource = SmallTable;
    services.systemLocale = locale;
    return std::make_unique<LocaManager>(std::move(services));
}

} // namespace

TEST_F(GameFixture, LanguageChangeBetweenStartsFallsBackAndStoresTheNewName) {
    kv->SetString("purchases", "store_mustang|");
    auto texts = Texts("en");
    Start();
    EXPECT_EQ(game->GetHorseInfo(HorseRace::mustang)->raceName, "Mustang");
    EXPECT_EQ(game->GetHorseInfo(HorseRace::mustang)->horseName, "Spirit");
    game->SelectHorse(HorseRace::mustang, false);
    EXPECT_EQ(kv->GetString("selectedHorse"), "Mustang");

    Restart();
    EXPECT_EQ(game->selectedHorse()->horseRace, HorseRace::mustang);

    // The world goes before the tables are swapped, so no Game lives through the change. The
    // stored "Mustang" no longer equals "Mustang (de)", so the first free horse is picked although
    // mustang is owned, and its German name replaces the stored one.
    world.reset();
    texts = Texts("de");
    Start();
    EXPECT_EQ(game->selectedHorse()->horseRace, HorseRace::hanoverian);
    EXPECT_EQ(kv->GetString("selectedHorse"), "Hannoveraner");
}

namespace {

class FakeWheel : public engine::Component, public IWheelOfFortune {
public:
    std::vector<bool> inits, soundSwitches;
    engine::Event<const std::string&, int32_t, engine::Vec2> reward;
    engine::Event<bool> show;
    engine::Event<WheelOfFortuneSoundID> sound;
    void Init(bool soundsEnabled) override { inits.push_back(soundsEnabled); }
    void SetSoundsEnabled(bool enabled) override { soundSwitches.push_back(enabled); }
    engine::Event<const std::string&, int32_t, engine::Vec2>& RewardEvent() override { return reward; }
    engine::Event<bool>& ShowEvent() override { return show; }
    engine::Event<WheelOfFortuneSoundID>& SoundEvent() override { return sound; }
};

struct FakeDisplay : IRewardDisplay {
    std::vector<RewardFlight> flights;
    engine::Event<FlyingObjectType, bool> fly;
    void Fly(RewardFlight flight) override { flights.push_back(std::move(flight)); }
    engine::Event<FlyingObjectType, bool>& FlyEvent() override { return fly; }
};

struct FakeSettings : IGameSettings {
    engine::Event<bool> switched;
    bool soundsEnabled() const override { return false; }
    engine::Event<bool>& SoundsEnabledEvent() override { return switched; }
};

// Counts exact pairs of state and style, so other state changes do not disturb the totals.
struct FakeUI : IUIStates {
    int ingame = 0, boosterInventory = 0;
    void SetState(UISystem::UIStateID state, UISystem::UIStateStyle style) override {
        if (state == UISystem::UIStateID::ingame && style == UISystem::UIStateStyle::standard) ++ingame;
        if (state == UISystem::UIStateID::boosterInventory && style == UISystem::UIStateStyle::additive)
            ++boosterInventory;
    }
    std::vector<IGlobal*> Groups() override { return {}; }
};

} // namespace

TEST_F(GameFixture, WheelRewardsSettingsAndUiAreWiredAndUnwired) {
    FakeWheel* wheel = nullptr;
    auto display = std::make_shared<FakeDisplay>();
    auto settings = std::make_shared<FakeSettings>();
    auto ui = std::make_shared<FakeUI>();
    // Runs inside Start, after the catalogue is filled and before the game object is activated, so
    // the wheel and services are there when Game wires itself. It captures locals by reference, so
    // Start must be called while they live.
    beforeActivate = [&](engine::World& w, Game& g) {
        engine::GameObject& wheelObject = w.CreateObject("Wheel");
        wheel = &wheelObject.AddComponent<FakeWheel>();
        g.wheelOfFortune = &wheelObject;
        w.services().Provide<IRewardDisplay>(display);
        w.services().Provide<IGameSettings>(settings);
        w.services().Provide<IUIStates>(ui);
    };
    Start();
    EXPECT_EQ(wheel->inits, std::vector<bool>{false}); // the settings' current switch

    using W = WheelOfFortuneSoundID;
    // Seven ids give four sounds: undef, start and notPossible stay silent, and an extra entry
    // would break the exact comparison.
    for (W id : {W::undef, W::button, W::start, W::stop, W::stopJackpot, W::collect, W::notPossible})
        wheel->sound.Raise(id);
    EXPECT_EQ(sounds->played,
              (std::vector<std::string>{"buttonClick", "wheelStop", "wheelJackpot", "wheelCollect"}));
    sounds->played.clear();
    using F = FlyingObjectType;
    // Eight raises give six sounds, so two combinations are silent. For a coin the flag tells
    // spawning (false) from collecting (true).
    for (F kind : {F::coin, F::booster, F::unlock, F::courseEndDoubleCoin}) {
        display->fly.Raise(kind, false);
        display->fly.Raise(kind, true);
    }
    EXPECT_EQ(sounds->played.size(), 6u);
    EXPECT_EQ(sounds->played[0], "coinSpawn");
    EXPECT_EQ(sounds->played[1], "coinCollect");

    wheel->reward.Raise("coins", 30, {5.0f, 6.0f});
    ASSERT_EQ(display->flights.size(), 1u);
    EXPECT_EQ(display->flights[0].kind, FlyingObjectType::coin);
    EXPECT_EQ(display->flights[0].from, engine::Vec2(5.0f, 6.0f));
    // The fake never lands a flight by itself, so the test does. The 30 coins are credited once,
    // on arrival, and without a save.
    display->flights[0].onArrived(display->flights[0], false);
    EXPECT_EQ(store->coinsAdded, 30);
    EXPECT_EQ(store->coinSaves, 0);

    wheel->show.Raise(false);
    wheel->show.Raise(true);
    settings->switched.Raise(true);
    EXPECT_EQ(ui->boosterInventory, 1);
    EXPECT_EQ(wheel->soundSwitches, std::vector<bool>{true});
    game->Play(true);
    EXPECT_EQ(ui->ingame, 1);

    // Once the game state is gone, nothing it subscribed is called any more.
    world->DestroyImmediate(game->gameObject());
    // The test still holds display and settings, which outlive Game, so handlers left behind would
    // run when they are raised below. The switch count must stay at 1.
    EXPECT_EQ(Game::instance(), nullptr);
    sounds->played.clear();
    display->fly.Raise(F::coin, true);
    settings->switched.Raise(false);
    EXPECT_TRUE(sounds->played.empty());
    EXPECT_EQ(wheel->soundSwitches.size(), 1u);
    EXPECT_EQ(display->fly.subscriberCount(), 0u);
}
