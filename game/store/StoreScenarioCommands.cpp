/*
 * Registers the script commands that drive the store and check its balance. A script typically
 * sets the simulator's answer with "purchase", then buys, then checks with the expect commands.
 * Each handler looks up the store or simulator when it runs, not when it is registered, so
 * registration can come before either exists. A handler reports trouble through the runner and
 * returns false.
 */
#include "game/store/StoreScenarioCommands.h"

#include "engine/core/World.h"
#include "engine/services/simulator/StoreSimulator.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/store/IngameStore.h"

#include <cstdint>
#include <string>

namespace Store {

namespace {

// The live store; a script that asks before the first frame has run gets a clear failure.
IngameStore* LiveStore(engine::ScenarioRunner& r) {
    // Uses only the live instance. Callers just return false on null, because the failure has
    // already been reported here.
    IngameStore* store = IngameStore::instance();
    if (!store) r.Fail("no store is running yet (run a frame first)");
    return store;
}

// The comparison is made in long long, so an expected number beyond the int range simply fails to
// match instead of being cut down to one that might.
bool ExpectCount(engine::ScenarioRunner& r, const std::string& what, const std::string& text, int actual) {
    long long expected = 0;
    if (!r.ParseInt(text, expected)) return false;
    return r.Expect(actual == expected, what + " " + text, what + " " + std::to_string(actual));
}

} // namespace

// The handlers keep references to the runner and the host, so both must outlive the registered
// commands.
void RegisterStoreScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("purchase", 1, "purchase approve|refuse [REASON]|defer|unavailable|approve-deferred",
               [&r, &host](const engine::ScenarioRunner::Args& a) {
                   auto* simulator = host.world().services().Get<engine::StoreSimulator>();
                   if (!simulator) return r.Fail("no store simulator in this run");
                   // Handled before the enum is parsed, because it settles purchases already
                   // waiting instead of choosing the answer to the next one.
                   if (a[0] == "approve-deferred") {
                       if (simulator->deferredCount() == 0) return r.Fail("no deferred purchase is waiting");
                       simulator->ApproveDeferred();
                       return true;
                   }
                   const auto answer = engine::ParseEnum<engine::SimulatedAnswer>(a[0]);
                   if (!answer)
                       return r.Fail(
                           "answer must be approve, refuse, defer, unavailable or approve-deferred");
                   // Used when the script names no reason, so "purchase refuse" alone means the
                   // user cancelled. The second argument is optional, hence the size check before
                   // a[1] is read.
                   auto reason = engine::PurchaseFailureReason::UserCancelled;
                   if (a.size() > 1) {
                       const auto parsed = engine::ParseEnum<engine::PurchaseFailureReason>(a[1]);
                       if (!parsed) return r.Fail("unknown refuse reason '" + a[1] + "'");
                       reason = *parsed;
                   }
                   simulator->SetNextAnswer(*answer, reason);
                   return true;
               });
    r.Register("buy", 2, "buy ITEM money|coins|diamonds", [&r](const engine::ScenarioRunner::Args& a) {
        IngameStore* store = LiveStore(r);
        if (!store) return false;
        const auto type = engine::ParseEnum<CurrencyType>(a[1]);
        // The name table also knows "undef" and "items", so parsing alone would let them through.
        if (!type || *type == CurrencyType::undef || *type == CurrencyType::items)
            return r.Fail("currency must be money, coins or diamonds");
        IapItem* item = store->GetItem(a[0], false);
        if (!item) return r.Fail("the store sells no item '" + a[0] + "'");
        // A script stands in for the player: the confirmation popup is answered yes.
        if (store->OnBuy(a[0], *type)) return true;
        // OnBuy also returns false when it is waiting for confirmation. If the pending item is the
        // one asked for, the purchase is completed directly; a money purchase never takes this
        // path, and neither does one refused without becoming pending.
        if (*type != CurrencyType::money && store->pendingItem() == item && store->BuyIngame(*item, *type))
            return true;
        return r.Fail("the store refused to sell '" + a[0] + "' for " + a[1]);
    });
    r.Register("expect-owned", 1, "expect-owned ITEM", [&r](const engine::ScenarioRunner::Args& a) {
        IngameStore* store = LiveStore(r);
        if (!store) return false;
        const bool owned = store->WasPurchased(a[0]);
        // Passes both the wanted and the actual state as text, so a failed check can show what was
        // found.
        return r.Expect(owned, a[0] + " owned", owned ? "owned" : "not owned");
    });
    r.Register("expect-coins", 1, "expect-coins N", [&r](const engine::ScenarioRunner::Args& a) {
        IngameStore* store = LiveStore(r);
        // The null test comes first, so coins() is not called on a missing store.
        return store && ExpectCount(r, "coins", a[0], store->coins());
    });
    r.Register("expect-diamonds", 1, "expect-diamonds N", [&r](const engine::ScenarioRunner::Args& a) {
        IngameStore* store = LiveStore(r);
        return store && ExpectCount(r, "diamonds", a[0], store->diamonds());
    });
    // The balance as it is now, for scripts driven from outside (the kill test reads it back).
    r.Register("print-balance", 0, "print-balance", [&r](const engine::ScenarioRunner::Args&) {
        IngameStore* store = LiveStore(r);
        if (!store) return false;
        r.Print("balance coins=" + std::to_string(store->coins()) +
                " diamonds=" + std::to_string(store->diamonds()));
        return true;
    });
    r.Register("add-coins", 1, "add-coins N", [&r](const engine::ScenarioRunner::Args& a) {
        IngameStore* store = LiveStore(r);
        if (!store) return false;
        long long n = 0;
        if (!r.ParseInt(a[0], n)) return false;
        // Parsed as 64 bits and checked before the cast: 3000000000 exceeds 2147483647 and is
        // refused here instead of turning into another number. Negative values within range are
        // passed on to the store.
        if (n < INT32_MIN || n > INT32_MAX) return r.Fail("coin count out of range");
        if (!store->AddCoins(static_cast<int>(n), true))
            return r.Fail("the store refused to add " + a[0] + " coins");
        return true;
    });
}

} // namespace Store
