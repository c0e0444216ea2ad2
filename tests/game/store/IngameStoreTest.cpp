// The store against the desktop store simulator: spending coins and diamonds, money purchases
// and their answers, restores, bundles, offer windows and the store's save across restarts.
#include "StoreFixture.h"

#include "engine/core/Log.h"
#include "game/store/StoreSave.h"
#include "tests/engine/storage/TempFolder.h"

#include <filesystem>
#include <fstream>

using namespace Store;
using storetest::StoreFixture;

namespace {

// Drives the store through purchases, restarts and damaged saves, against a simulated store
// service and a key-value store held by the fixture. Spending coins or diamonds settles within
// OnBuy, while a money purchase is only begun there and is answered on a later frame, so those
// tests run frames before they look. Purchases reach the tests through events, whose order is
// checked as well as their content. Calling Start again on the same key-value store plays a
// restart, and a receipts file lets the service's own memory outlive the game's save.
struct SpendCase {
    CurrencyType currency;
    int balance;
    bool sold;
    int balanceAfter;
};

class IngameStoreSpendTest : public StoreFixture, public testing::WithParamInterface<SpendCase> {};

TEST_P(IngameStoreSpendTest, SellsOnlyWhenTheBalanceCoversThePrice) {
    const SpendCase c = GetParam();
    Start();
    const bool coins = c.currency == CurrencyType::coins;
    // Only the currency under test is set, since the price is taken from the balance of the
    // currency passed to OnBuy.
    ASSERT_TRUE(coins ? store->SetCoins(c.balance, true) : store->SetDiamonds(c.balance, true));

    EXPECT_EQ(store->OnBuy("horse_a", c.currency), c.sold);
    EXPECT_EQ(coins ? store->coins() : store->diamonds(), c.balanceAfter);
    if (c.sold) {
        ASSERT_EQ(purchases.size(), 1u);
        EXPECT_EQ(purchases[0].id(), "horse_a");
        EXPECT_EQ(purchases[0].currencyType(), c.currency);
        EXPECT_EQ(purchases[0].currency(), coins ? "coins" : "diamonds");
        EXPECT_TRUE(purchases[0].purchase());
        // The new balance is saved at once.
        EXPECT_EQ(ParseStoreSave(kv->GetString(SaveKeys::savekey)).data.coins, store->coins());
    } else {
        EXPECT_TRUE(purchases.empty());
    }
}

// The item costs 100 coins or 10 diamonds. Each currency is tried one short of the price, exactly
// on it and above it, so an off-by-one in the comparison shows up.
INSTANTIATE_TEST_SUITE_P(Prices, IngameStoreSpendTest,
                         testing::Values(SpendCase{CurrencyType::coins, 99, false, 99},
                                         SpendCase{CurrencyType::coins, 100, true, 0},
                                         SpendCase{CurrencyType::coins, 250, true, 150},
                                         SpendCase{CurrencyType::diamonds, 9, false, 9},
                                         SpendCase{CurrencyType::diamonds, 10, true, 0},
                                         SpendCase{CurrencyType::diamonds, 11, true, 1}),
                         [](const testing::TestParamInfo<SpendCase>& param) {
                             // Names such as coins99 come from currency and balance; the framework
                             // needs them unique, so two cases may not share both.
                             return engine::ToString(param.param.currency) +
                                    std::to_string(param.param.balance);
                         });

TEST_F(StoreFixture, AddCoinsRefusesNothingAndOverdrafts) {
    Start();
    ASSERT_TRUE(store->SetCoins(3, false));
    int raised = 0;
    auto sub = IngameStore::OnCurrenciesUpdated.Subscribe([&](int, int, bool) { ++raised; });
    // From a balance of 3 this would end at -2, so it is refused whole: nothing is taken and no
    // event is raised.
    EXPECT_FALSE(store->AddCoins(-5, true));
    EXPECT_FALSE(store->AddCoins(0, true));
    EXPECT_EQ(raised, 0);
    // Taking exactly what is there is allowed and leaves 0.
    EXPECT_TRUE(store->AddCoins(-3, true));
    EXPECT_EQ(store->coins(), 0);
    EXPECT_FALSE(store->SetDiamonds(-1, true));
    // A huge reward caps the balance instead of wrapping it negative.
    EXPECT_TRUE(store->AddCoins(INT32_MAX, true));
    // Still reported as a success although the balance is already at its cap and cannot grow.
    EXPECT_TRUE(store->AddCoins(10, true));
    EXPECT_EQ(store->coins(), INT32_MAX);
}

TEST_F(StoreFixture, ConfirmationComesFirstForInGamePrices) {
    Start();
    store->SetCoins(80, false);
    IapItem* item = nullptr;
    auto sub =
        IngameStore::OnConfirmationRequested.Subscribe([&](IapItem& i, CurrencyType, int) { item = &i; });
    // False here means not sold yet: the item is parked as pending and the confirmation event is
    // raised instead.
    EXPECT_FALSE(store->OnBuy("horse_popup", CurrencyType::coins));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, "horse_popup");
    EXPECT_TRUE(purchases.empty());
    // The answer to the confirmation completes the sale: 80 coins less the price of 50 leaves 30,
    // and the pending item is cleared.
    store->OnPopup(true);
    EXPECT_EQ(PurchaseIds(), std::vector<std::string>{"horse_popup"});
    EXPECT_EQ(store->coins(), 30);
    EXPECT_EQ(store->pendingItem(), nullptr);
}

TEST_F(StoreFixture, BundleGrantsItsContentsInOrder) {
    Start();
    store->SetDiamonds(25, true);
    std::vector<std::string> late;
    auto sub = IngameStore::OnPurchaseLate.Subscribe([&](const PurchaseData& p) { late.push_back(p.id()); });
    ASSERT_TRUE(store->OnBuy("bundle_b", CurrencyType::diamonds));
    // The bundle is reported first and its contents follow; listeners of the late event must see
    // the same order.
    const std::vector<std::string> expected{"bundle_b", "horse_a", "extra"};
    EXPECT_EQ(PurchaseIds(), expected);
    EXPECT_EQ(late, expected);
    EXPECT_EQ(purchases[2].amount(), 2);
    EXPECT_EQ(purchases[0].containedCoins(), 5);
    // 25 diamonds less the price of 20 leaves 5, and the 5 coins in the bundle join the starting
    // 30.
    EXPECT_EQ(store->diamonds(), 5);
    EXPECT_EQ(store->coins(), 35);
}

TEST_F(StoreFixture, MoneyPurchaseApprovedIsFlushedBeforeItCompletes) {
    Start();
    simulator->SetNextAnswer(engine::SimulatedAnswer::Approve);
    int flushesAtGrant = -1;
    // Notes the flush count at the moment the purchase is announced. A higher count at the end
    // shows that a flush followed the announcement, after the credit was in place.
    auto sub = IngameStore::OnPurchaseLate.Subscribe(
        [&](const PurchaseData&) { flushesAtGrant = kv->flushCount(); });
    ASSERT_TRUE(store->OnBuy("loc_money", CurrencyType::money));
    EXPECT_TRUE(store->busy());
    EXPECT_FALSE(store->OnBuy("coins_pack", CurrencyType::money)) << "one money purchase at a time";
    EXPECT_TRUE(purchases.empty()) << "the answer comes on a later frame";
    Frames(2);
    ASSERT_EQ(PurchaseIds(), std::vector<std::string>{"loc_money"});
    EXPECT_EQ(purchases[0].currencyType(), CurrencyType::money);
    EXPECT_EQ(purchases[0].currency(), "EUR");
    EXPECT_FALSE(store->busy());
    EXPECT_TRUE(store->WasPurchased("loc_money"));
    EXPECT_GT(kv->flushCount(), flushesAtGrant);
    EXPECT_TRUE(simulator->Owns("loc_money"));
}

TEST_F(StoreFixture, RefusedAndDeferredPurchasesFreeTheStore) {
    Start();
    engine::LogCapture log;
    // The answer has to be set before buying, as it applies to the next purchase.
    simulator->SetNextAnswer(engine::SimulatedAnswer::Refuse, engine::PurchaseFailureReason::PaymentDeclined);
    ASSERT_TRUE(store->OnBuy("coins_pack", CurrencyType::money));
    Frames(2);
    EXPECT_FALSE(store->busy());
    EXPECT_TRUE(purchases.empty());
    EXPECT_TRUE(log.Contains("IngameStore.OnPurchaseFailed: coins_pack - PaymentDeclined"));

    simulator->SetNextAnswer(engine::SimulatedAnswer::Defer);
    ASSERT_TRUE(store->OnBuy("coins_pack", CurrencyType::money));
    Frames(2);
    // A deferred purchase is neither paid nor failed, so the balance stays at 30 while the store
    // is free for other purchases.
    EXPECT_FALSE(store->busy()) << "waiting for a parent must not block the store";
    EXPECT_EQ(store->coins(), 30);
    simulator->ApproveDeferred();
    Frames(2);
    // The late approval is credited like a normal one: 30 + 500 = 530.
    EXPECT_EQ(store->coins(), 530);
    EXPECT_EQ(PurchaseIds(), std::vector<std::string>{"coins_pack"});
}

TEST_F(StoreFixture, ConsumableBoughtTwicePaysTwiceAndLoadsOnce) {
    Start();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(store->OnBuy("coins_pack", CurrencyType::money));
        Frames(2);
    }
    // Two packs of 500 on top of the starting 30 coins.
    EXPECT_EQ(store->coins(), 1030);
    // During the session the list holds one entry per purchase; after loading, the same id appears
    // once. The coins are kept in the balance, so nothing is lost by that.
    EXPECT_EQ(std::count(store->purchasedProducts().begin(), store->purchasedProducts().end(), "coins_pack"),
              2);
    Start();
    EXPECT_EQ(store->coins(), 1030);
    EXPECT_EQ(store->purchasedProducts(), std::vector<std::string>{"coins_pack"});
}

TEST_F(StoreFixture, NonConsumableComesBackAfterTheSaveIsWiped) {
    const engine::testing_support::TempFolder folder;
    const auto receipts = folder / "receipts.json";
    // The receipts file stands for what the store service remembers, apart from the game's own
    // save.
    Start(receipts);
    ASSERT_TRUE(store->OnBuy("loc_money", CurrencyType::money));
    Frames(2);
    ASSERT_TRUE(store->WasPurchased("loc_money"));

    // With the save and the key-value store both emptied, the receipts are the only place the
    // ownership can come back from.
    store->KillSavegames();
    kv->DeleteAll();
    Start(receipts);
    EXPECT_TRUE(store->WasPurchased("loc_money"));
    EXPECT_NE(std::find(PurchaseIds().begin(), PurchaseIds().end(), "loc_money"), PurchaseIds().end());
    // Duplicates share the primary's store price.
    EXPECT_EQ(store->GetItem("loc_dup", false)->price, store->GetItem("loc_money", false)->price);
    EXPECT_FALSE(store->GetItem("loc_money", false)->price.empty());
    EXPECT_EQ(simulator->products().size(), 2u) << "a second item with the same product id is not registered";
    std::filesystem::remove(receipts);
}

// A kill after the credit was flushed but before the service heard "complete" leaves the
// purchase open; the service delivers it again at the next start, and it must not pay again.
TEST_F(StoreFixture, PurchaseDeliveredAgainAfterAKillIsNotPaidTwice) {
    const engine::testing_support::TempFolder folder;
    const auto receipts = folder / "receipts.json";
    // Returns the receipts file exactly as it is on disk at the time of the call.
    auto read = [&] {
        std::ifstream in(receipts, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    Start(receipts);
    std::string openReceipts;
    // The late event comes while the receipt is still open, so this copy holds the state that a
    // kill at that moment would leave behind.
    auto sub = IngameStore::OnPurchaseLate.Subscribe([&](const PurchaseData&) { openReceipts = read(); });
    ASSERT_TRUE(store->OnBuy("coins_pack", CurrencyType::money));
    Frames(2);
    ASSERT_EQ(store->coins(), 530);
    ASSERT_NE(openReceipts.find("\"pending\""), std::string::npos) << openReceipts;
    // The id of the credited transaction is stored with the game's data. It is what lets the next
    // start recognise the same purchase when it is delivered again.
    ASSERT_EQ(kv->GetString(SaveKeys::savekeyTransactions), "sim-1|");

    // The kill: the service's file as it was while the purchase was being credited.
    std::ofstream(receipts, std::ios::binary | std::ios::trunc) << openReceipts;
    engine::LogCapture log;
    Start(receipts);
    Frames(3);
    // 530 and not 1030: the redelivered pack is recognised and only closed.
    EXPECT_EQ(store->coins(), 530);
    EXPECT_TRUE(log.Contains("was already credited; not paid again"));
    // Closed now: a further start has nothing to deliver.
    Start(receipts);
    EXPECT_EQ(store->coins(), 530);
    // A new purchase is paid as usual.
    ASSERT_TRUE(store->OnBuy("coins_pack", CurrencyType::money));
    Frames(2);
    EXPECT_EQ(store->coins(), 1030);
}

TEST_F(StoreFixture, ReceiptsNeverReachTheLog) {
    // Capturing begins before Start, so messages from the store's setup are searched too.
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(store->OnBuy("loc_money", CurrencyType::money));
    Frames(2);
    simulator->RestoreTransactions();
    Frames(2);
    // Shows that the restore really ran and was logged; otherwise the search below could pass on a
    // log that lacks this path.
    ASSERT_TRUE(log.Contains("IngameStore: OnTransactionsRestored True"));
    for (const auto& e : log.entries())
        EXPECT_EQ(e.text.find("SIMRECEIPT"), std::string::npos) << e.text;
}

TEST_F(StoreFixture, SpecialOfferOnlyInsideItsWindow) {
    // Puts no time limit of its own on the items, so the availability below changes only as the
    // clock moves through the offer's window.
    IngameStore::itemDataCallback = [](const std::string&, int& current, int& max, engine::TimeSpan& left) {
        current = 0;
        max = -1;
        left = engine::TimeSpan::MaxValue();
        return true;
    };
    Start();
    const IapItem& offer = *store->GetItem("offer", false);
    EXPECT_EQ(offer.GetAvailability(), Availability::expired) << "before the window";
    // With no offer open yet the answer is the largest time span, not zero.
    EXPECT_EQ(store->GetNextSpecialOfferTime(), engine::TimeSpan::MaxValue());
    AdvanceHours(30);
    EXPECT_EQ(offer.GetAvailability(), Availability::available);
    // 30 hours in with 18 left puts the end of the window at hour 48; the next step of 20 hours
    // reaches hour 50, just past it.
    EXPECT_EQ(store->GetSpecialOfferTime("offer"), engine::TimeSpan::FromHours(18));
    EXPECT_EQ(store->GetNextSpecialOfferTime(), engine::TimeSpan::FromHours(18));
    AdvanceHours(20);
    EXPECT_EQ(offer.GetAvailability(), Availability::expired) << "after the window";
    // The window counts from the first start, also after a restart.
    Start();
    EXPECT_EQ(store->GetItem("offer", false)->GetAvailability(), Availability::expired);
}

TEST_F(StoreFixture, FreshInstallStartsWithTheStartCurrencies) {
    Start();
    EXPECT_EQ(store->coins(), 30);
    EXPECT_EQ(store->diamonds(), 2);
    // The time of the first start is stored as text, so later starts can measure offer windows
    // from the same moment.
    EXPECT_EQ(kv->GetString(SaveKeys::savekeyFirstStart), "2026-03-01 10:00:00");
}

TEST_F(StoreFixture, SaveRoundTripsAcrossARestart) {
    Start();
    store->SetCoins(1234, true);
    store->SetDiamonds(56, true);
    store->MarkAsKnown("horse_a", false);
    store->Unlock("horse_popup", true);
    store->OnBuy("loc_money", CurrencyType::money);
    Frames(2);
    const std::string saved = kv->GetString(SaveKeys::savekey);
    // The sections are version, coins, diamonds, known ids, unlocked ids and purchased ids, parted
    // by semicolons. Inside a list each id is followed by a bar, the last one included.
    EXPECT_EQ(saved, "1;1234;56;horse_a|;horse_popup|;loc_money|");
    Start();
    EXPECT_EQ(store->coins(), 1234);
    EXPECT_EQ(store->diamonds(), 56);
    EXPECT_EQ(store->knownIDs(), std::vector<std::string>{"horse_a"});
    EXPECT_FALSE(store->GetItem("horse_a", false)->isNew);
    EXPECT_EQ(store->unlockedIDs(), std::vector<std::string>{"horse_popup"});
    EXPECT_TRUE(store->WasPurchased("loc_money"));
    store->Save();
    // Saving straight after loading must give the same text, so no section is lost or reordered on
    // the way.
    EXPECT_EQ(kv->GetString(SaveKeys::savekey), saved);
}

// A stored value that the loader must refuse, with the message that names the reason.
struct RejectedSave {
    const char* value;
    const char* log;
};

class IngameStoreRejectedSaveTest : public StoreFixture, public testing::WithParamInterface<RejectedSave> {};

TEST_P(IngameStoreRejectedSaveTest, StartsFromZeroWithoutCrashing) {
    const std::string value = GetParam().value;
    // Written before Start, because that is when the save is read.
    kv->SetString(SaveKeys::savekey, value);
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, GetParam().log)) << GetParam().value;
    // Zero and not the starting 30: a save that exists but cannot be read does not count as a
    // fresh install.
    EXPECT_EQ(store->coins(), 0);
    EXPECT_EQ(store->diamonds(), 0);
    EXPECT_TRUE(store->knownIDs().empty());
    // What could not be read is kept aside, whatever is saved next; the player hears of it once.
    store->AddCoins(10, true);
    EXPECT_NE(kv->GetString(SaveKeys::savekey), value);
    if (value.empty()) {
        EXPECT_FALSE(kv->HasKey(SaveKeys::savekeyRejected)) << "an empty value holds nothing to keep";
        return;
    }
    EXPECT_EQ(kv->GetString(SaveKeys::savekeyRejected), value);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept aside as IngameStore3.rejected"));
    EXPECT_EQ(notices->TakeNew(), std::vector<std::string>{"STORE_SAVE_KEPT_ASIDE"});
    // By now the coins added above have replaced the bad value with a readable save, so no second
    // notice may appear.
    Start();
    EXPECT_EQ(store->coins(), 10) << "the next start reads the new save and rejects nothing";
    EXPECT_TRUE(notices->TakeNew().empty());
}

TEST_F(StoreFixture, SaveOfAnotherTypeIsKeptAsideToo) {
    // An integer sits where the loader expects text. The copy set aside must keep the integer
    // type, which the last check reads back.
    kv->SetInt(SaveKeys::savekey, 750);
    Start();
    EXPECT_EQ(store->coins(), 0);
    store->AddCoins(5, true);
    ASSERT_TRUE(kv->Get(SaveKeys::savekeyRejected).has_value());
    EXPECT_EQ(std::get<int32_t>(*kv->Get(SaveKeys::savekeyRejected)), 750);
}

// The forms follow the loader's checks: empty, too few sections, a version that is not positive or
// not a number, then counts that are words, beyond 32 bits or negative.
INSTANTIATE_TEST_SUITE_P(
    Forms, IngameStoreRejectedSaveTest,
    testing::Values(RejectedSave{"", "IngameStore.Load: data empty"},
                    RejectedSave{"1;5;5;a|", "IngameStore.Load: data only has 4 sections!"},
                    RejectedSave{"0;5;5;a|;;", "IngameStore.Load: version is 0"},
                    RejectedSave{"-3;5;5;a|;;", "IngameStore.Load: version is -3"},
                    RejectedSave{"x;5;5;a|;;", "IngameStore.Load: version is 0"},
                    RejectedSave{"1;lots;5;a|;;", "IngameStore.Load: coins or diamonds are not a count"},
                    RejectedSave{"1;5;99999999999;a|;;",
                                 "IngameStore.Load: coins or diamonds are not a count"},
                    RejectedSave{"1;-20;5;a|;;", "IngameStore.Load: coins or diamonds are not a count"}),
    [](const testing::TestParamInfo<RejectedSave>& param) { return "form" + std::to_string(param.index); });

TEST_F(StoreFixture, FiveSectionSaveHasNoPurchases) {
    // The sixth section, the purchases, may be missing and then reads as an empty list; four
    // sections are already too few.
    kv->SetString(SaveKeys::savekey, "1;7;8;horse_a|;horse_popup|");
    Start();
    EXPECT_EQ(store->coins(), 7);
    EXPECT_EQ(store->diamonds(), 8);
    EXPECT_EQ(store->unlockedIDs(), std::vector<std::string>{"horse_popup"});
    EXPECT_TRUE(store->purchasedProducts().empty());
}

TEST_F(StoreFixture, LegacySaveIsCarriedOverOnce) {
    // The older form starts with the coins, followed by product ids, each with a number after it.
    kv->SetString(SaveKeys::savekeyOld, "700;loc_money;1;coins_pack;0");
    Start();
    EXPECT_EQ(store->coins(), 700) << "the old balance, whatever the coin pack added";
    EXPECT_TRUE(store->WasPurchased("loc_money"));
    EXPECT_TRUE(kv->HasKey(SaveKeys::savekey));
    EXPECT_TRUE(kv->HasKey(SaveKeys::savekeyOld)) << "the old value is never written";
    // Changes the balance so that the next start can tell the saves apart: 600 comes from the new
    // save, whereas importing the old value again would give 700.
    store->AddCoins(-100, true);
    purchases.clear();
    Start();
    EXPECT_EQ(store->coins(), 600);
    EXPECT_TRUE(store->WasPurchased("loc_money"));
}

} // namespace
