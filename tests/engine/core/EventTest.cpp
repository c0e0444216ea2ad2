/*
 * Checks what an Event promises when its handler list changes during Raise, and when either side
 * of a subscription dies first. The handlers write to locals captured by reference, and the
 * expectations then show which of them ran.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Event, HandlerMayUnsubscribeItselfWhileRaised) {
    Event<int> ev;
    std::vector<int> seen;
    // Declared first so the lambda can capture it; it is filled once Subscribe returns, before the
    // first Raise.
    Subscription self;
    self = ev.Subscribe([&](int v) {
        seen.push_back(v);
        self.Reset();
    });
    Subscription other = ev.Subscribe([&](int v) { seen.push_back(v * 10); });
    ev.Raise(1);
    ev.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(Event, SubscribingDuringRaiseTakesEffectNextTime) {
    Event<> ev;
    int late = 0;
    std::vector<Subscription> subs;
    // Each raise adds one more counter: the first only adds, the second runs that one and adds
    // another, so late ends at 1.
    subs.push_back(ev.Subscribe([&] { subs.push_back(ev.Subscribe([&] { ++late; })); }));
    ev.Raise();
    EXPECT_EQ(late, 0);
    ev.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, HandlerRemovedByAnEarlierOneIsSkipped) {
    Event<> ev;
    int second = 0;
    Subscription b;
    Subscription a = ev.Subscribe([&] { b.Reset(); });
    b = ev.Subscribe([&] { ++second; });
    ev.Raise();
    EXPECT_EQ(second, 0);
}

TEST(Event, SubscriptionDiesWithOwnerAndOutlivesEvent) {
    int calls = 0;
    Subscription survivor;
    {
        Event<> ev;
        {
            Subscription s = ev.Subscribe([&] { ++calls; });
            ev.Raise();
        }
        ev.Raise();
        EXPECT_EQ(calls, 1);
        survivor = ev.Subscribe([&] { ++calls; });
    }
    survivor.Reset(); // the event is gone: must not crash
    EXPECT_FALSE(survivor.connected());
}
