// The touch lock of the input listeners and the focus arbitration (the scene input's gestures are
// tested beside it, in tests/game/cameras).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/ui/input/FocusManager.h"
#include "game/ui/input/InputListener.h"
#include "game/ui/input/InputListenersBehaviour.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Phase = engine::TouchPhase;

// Builds one finger's entry for a Distribute call; the position stays at the origin where a test
// doesn't care about it.
engine::Touch T(int id, Phase phase, float x = 0.0f, float y = 0.0f) {
    engine::Touch t;
    t.fingerId = id;
    t.phase = phase;
    t.position = {x, y};
    return t;
}

// Writes every call as "<name>:<call><finger>" into a shared log.
template <class Base> class Recorder : public Base {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    // Runs inside the first press, while the router is still dispatching, which lets a test change
    // the listener list at that moment.
    std::function<void()> onFirstPress;

    bool OnPressDown(const InputData& in) override {
        Write("down", in.InputID());
        // The exchange empties the member before the hook runs, so a press caused by the hook
        // can't start it again.
        if (onFirstPress) std::exchange(onFirstPress, nullptr)();
        // The base class decides whether the touch is claimed; the recorder passes its answer on
        // unchanged.
        return Base::OnPressDown(in);
    }
    bool OnPressed(const InputData& in) override {
        Write("held", in.InputID());
        return Base::OnPressed(in);
    }
    bool OnReleased(const InputData& in) override {
        Write("up", in.InputID());
        return Base::OnReleased(in);
    }
    void CancelInput() override {
        // A cancel belongs to no finger, so -1 makes Write leave the number out, as in
        // "single:cancel".
        Write("cancel", -1);
        Base::CancelInput();
    }

private:
    void Write(const char* what, int id) {
        // For a listener named single, a press of finger 0 becomes "single:down0".
        if (log) log->push_back(name + ":" + what + (id >= 0 ? std::to_string(id) : ""));
    }
};

// A listener that never claims: it only watches.
class Watcher : public InputListener {
public:
    bool OnPressDown(const InputData&) override { return false; }
    bool OnPressed(const InputData&) override { return false; }
    bool OnReleased(const InputData&) override { return false; }
    void CancelInput() override {}
};

class ListenerLockTest : public ::testing::Test {
protected:
    template <class L> L& Add(const std::string& name) {
        // AddComponent hands back a base reference; the cast holds because the component was made
        // as an L just here.
        auto& l = static_cast<L&>(world.CreateObject(name).AddComponent(std::make_unique<L>()));
        l.name = name;
        l.log = &log;
        // Listeners are served in the order they were added, so the order of Add calls in a test
        // decides who is offered a touch first.
        router->AddListener(l);
        return l;
    }
    engine::World world;
    // The initializer uses world, so world has to be declared above it.
    InputListenersBehaviour* router = static_cast<InputListenersBehaviour*>(
        &world.CreateObject("router").AddComponent(std::make_unique<InputListenersBehaviour>()));
    std::vector<std::string> log;
};

// Follows one lock from claim to release. The single listener comes first in the list and claims
// finger 0, so the watcher behind it hears nothing until a finger lifts.
TEST_F(ListenerLockTest, AClaimedTouchReachesOnlyItsOwnerUntilReleaseAndASecondFingerCannotStealIt) {
    auto& single = Add<Recorder<ManagedSingleInput>>("single");
    Add<Recorder<Watcher>>("later");

    router->Distribute({T(0, Phase::Began)});
    EXPECT_EQ(router->locker(), &single);
    EXPECT_EQ(log, (std::vector<std::string>{"single:down0"}));
    log.clear();

    // A second finger is offered to the owner only; the owner keeps following finger 0.
    router->Distribute({T(0, Phase::Moved), T(1, Phase::Began)});
    EXPECT_EQ(log, (std::vector<std::string>{"single:held0", "single:down1"}));
    // Finger 1 was offered through OnPressDown, but the listener still follows finger 0.
    EXPECT_EQ(single.currentValidInput(), 0);
    log.clear();

    // The second finger lifts: the owner does not let go, the others hear a cancel.
    router->Distribute({T(0, Phase::Stationary), T(1, Phase::Ended)});
    EXPECT_EQ(log, (std::vector<std::string>{"single:held0", "single:up1", "later:cancel"}));
    EXPECT_EQ(router->locker(), &single);
    log.clear();

    router->Distribute({T(0, Phase::Ended)});
    EXPECT_EQ(log, (std::vector<std::string>{"single:up0", "later:cancel"}));
    EXPECT_EQ(router->locker(), nullptr);
    log.clear();

    // Free again: the next press reaches both, in list order.
    single.SetEnabled(false);
    // The disabled single listener is passed over, so this press shows up only in the watcher's
    // log.
    router->Distribute({T(0, Phase::Began)});
    EXPECT_EQ(log, (std::vector<std::string>{"later:down0"}));
}

// Covers both ways to drop a lock from outside: CancelLocker, which acts only when given the
// current locker, and CancelAllInput, which reaches each listener.
TEST_F(ListenerLockTest, CancellingTheLockerFreesTheTouchesForTheOthers) {
    auto& single = Add<Recorder<ManagedSingleInput>>("single");
    auto& later = Add<Recorder<Watcher>>("later");
    router->Distribute({T(0, Phase::Began)});
    ASSERT_EQ(router->locker(), &single);

    router->CancelLocker(&later); // not the locker: nothing happens
    EXPECT_EQ(router->locker(), &single);
    log.clear();
    router->CancelLocker(&single);
    EXPECT_EQ(log, (std::vector<std::string>{"single:cancel"}));
    EXPECT_EQ(router->locker(), nullptr);
    // The cancel also makes the listener forget its finger, which is why the move below doesn't
    // take the lock back.
    EXPECT_EQ(single.currentValidInput(), -1);

    // The finger still down is now heard by everyone (the single listener ignores it).
    log.clear();
    router->Distribute({T(0, Phase::Moved)});
    EXPECT_EQ(log, (std::vector<std::string>{"single:held0", "later:held0"}));
    EXPECT_EQ(router->locker(), nullptr);

    // A new press lets the single listener claim again, so CancelAllInput has a lock to clear.
    router->Distribute({T(0, Phase::Began)});
    log.clear();
    router->CancelAllInput();
    EXPECT_EQ(log, (std::vector<std::string>{"single:cancel", "later:cancel"}));
    EXPECT_EQ(router->locker(), nullptr);
}

// The watchers never claim, so each touch travels down the whole list and the log shows exactly
// who was visited.
TEST_F(ListenerLockTest, AListenerListChangedWhileDispatchingNeitherSkipsNorRepeatsAnyone) {
    auto& first = Add<Recorder<Watcher>>("first");
    auto& second = Add<Recorder<Watcher>>("second");
    Add<Recorder<Watcher>>("third");
    Recorder<Watcher>* added = nullptr;
    // The first listener takes the second out of the list and puts a new one in, mid-dispatch.
    first.onFirstPress = [&] {
        router->RemoveListener(second);
        added = &static_cast<Recorder<Watcher>&>(
            world.CreateObject("added").AddComponent(std::make_unique<Recorder<Watcher>>()));
        added->name = "added";
        added->log = &log;
        router->AddListener(*added);
    };
    router->Distribute({T(0, Phase::Began)});
    // The second listener was removed before its turn and hears nothing, the third isn't skipped,
    // and the new one has to wait for the next dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"first:down0", "third:down0"}));
    log.clear();
    router->Distribute({T(0, Phase::Moved)});
    EXPECT_EQ(log, (std::vector<std::string>{"first:held0", "third:held0", "added:held0"}));

    // A locker that is destroyed frees the lock instead of holding it forever.
    auto& owner = Add<Recorder<ManagedSingleInput>>("owner");
    // Lifts finger 0 first, so that the next line is a fresh press. The owner is last in the list
    // and claims it after the three watchers have let it pass.
    router->Distribute({T(0, Phase::Ended)});
    router->Distribute({T(0, Phase::Began)});
    ASSERT_EQ(router->locker(), &owner);
    // The owner reference dangles from here on and must not be used again.
    world.DestroyImmediate(owner.gameObject());
    log.clear();
    router->Distribute({T(0, Phase::Moved)});
    EXPECT_EQ(log, (std::vector<std::string>{"first:held0", "third:held0", "added:held0"}));
}

// Shows that the lock belongs to the listener and not to one finger: it stays while the current
// finger passes from 3 to 5 to 7.
TEST_F(ListenerLockTest, AQueuedListenerServesThreeFingersInTurnAndLetsGoAfterTheLast) {
    auto& queued = Add<Recorder<QueuedInputListener>>("queued");
    Add<Recorder<Watcher>>("later");
    router->Distribute({T(3, Phase::Began), T(5, Phase::Began), T(7, Phase::Began)});
    EXPECT_EQ(queued.currentValidInput(), 3);
    // Candidates are kept in order of arrival, with the current finger at the front.
    EXPECT_EQ(queued.inputCandidates(), (std::vector<int>{3, 5, 7}));

    // When finger 3 lifts, finger 5 moves up at once without a new press, and the router keeps its
    // locker.
    router->Distribute({T(3, Phase::Ended), T(5, Phase::Stationary), T(7, Phase::Stationary)});
    EXPECT_EQ(queued.currentValidInput(), 5);
    EXPECT_EQ(router->locker(), &queued);
    router->Distribute({T(5, Phase::Ended), T(7, Phase::Stationary)});
    EXPECT_EQ(queued.currentValidInput(), 7);
    EXPECT_EQ(router->locker(), &queued);
    router->Distribute({T(7, Phase::Ended)});
    EXPECT_EQ(queued.currentValidInput(), -1);
    // With no candidate left, the current finger falls back to -1 and the lock is freed.
    EXPECT_EQ(router->locker(), nullptr);
}

// The other lock tests call Distribute themselves; here the touches are queued in the world's
// Input and RunFrame has to bring them to the router.
TEST_F(ListenerLockTest, TheRouterReadsTheWorldsTouchesEachFrame) {
    auto& single = Add<Recorder<ManagedSingleInput>>("single");
    engine::Input& input = engine::Input::Of(world);
    input.QueueTouchDown(0, {100.0f, 200.0f});
    world.RunFrame(0.02f);
    EXPECT_EQ(router->locker(), &single);
    // Queued after the first frame, so press and release are seen in separate frames and the lock
    // can be checked in between.
    input.QueueTouchUp(0, {100.0f, 200.0f});
    world.RunFrame(0.02f);
    EXPECT_EQ(router->locker(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"single:down0", "single:up0"}));
}

// ---- focus

class FocusReceiver : public engine::Component, public IFocusReceiver {
public:
    // Counts the notices, so a test can tell one grant of the focus from a repeated one.
    int got = 0;
    void OnGetFocus() override { ++got; }
};

// Requests are only collected when made; the winner is picked at arbitration, which RunFrame
// brings about and Arbitrate does directly.
TEST(FocusManagerTest, OfTwoRequestsInOneFrameTheHigherPriorityThenTheLargerZIndexWins) {
    engine::World world;
    FocusManager& focus = FocusManager::Of(world);
    // Focus is requested for the game object, while the notice arrives at the receiver component
    // on it, so each object here gets one.
    auto make = [&](const char* name) -> FocusReceiver& {
        return static_cast<FocusReceiver&>(
            world.CreateObject(name).AddComponent(std::make_unique<FocusReceiver>()));
    };
    FocusReceiver& horse = make("horse");
    FocusReceiver& popup = make("popup");

    // The z-index of 50 doesn't help the horse: priority is compared first, and Popup ranks above
    // InteractiveObject.
    focus.RequestFocus(&horse.gameObject(), FocusPriority::InteractiveObject, 50);
    focus.RequestFocus(&popup.gameObject(), FocusPriority::Popup);
    world.RunFrame(0.02f);
    EXPECT_EQ(popup.got, 1);
    EXPECT_EQ(horse.got, 0);
    EXPECT_EQ(focus.GetFocusPriority(), FocusPriority::Popup);

    // A held focus turns requests away until it is released.
    focus.RequestFocus(&horse.gameObject(), FocusPriority::Popup, 5);
    world.RunFrame(0.02f);
    EXPECT_EQ(horse.got, 0);
    focus.ReleaseFocus(&horse.gameObject()); // not the holder
    EXPECT_FALSE(focus.IsFocusEmpty());
    focus.ReleaseFocus(&popup.gameObject());
    EXPECT_TRUE(focus.IsFocusEmpty());
    EXPECT_EQ(focus.GetFocusPriority(), FocusPriority::NoObject);

    // Same priority: the larger z-index; a full tie keeps the earlier request.
    focus.RequestFocus(&horse.gameObject(), FocusPriority::World, 1);
    focus.RequestFocus(&popup.gameObject(), FocusPriority::World, 2);
    // Settles the pending requests at once, without running a frame.
    focus.Arbitrate();
    EXPECT_EQ(focus.currentFocus()->object.get(), &popup.gameObject());
    // Null releases the focus whoever holds it; without this the popup would keep it and turn the
    // next two requests away.
    focus.ReleaseFocus(nullptr);
    focus.RequestFocus(&horse.gameObject(), FocusPriority::World, 2);
    focus.RequestFocus(&popup.gameObject(), FocusPriority::World, 2);
    focus.Arbitrate();
    EXPECT_EQ(focus.currentFocus()->object.get(), &horse.gameObject());
    focus.ReleaseFocus(nullptr);

    // A NoObject request with the default z-index can never win.
    focus.RequestFocus(&horse.gameObject(), FocusPriority::NoObject);
    focus.Arbitrate();
    EXPECT_TRUE(focus.IsFocusEmpty());
}

// Locking works at once, but unlocking waits for the frame to end, so a request made in between is
// dropped and not kept for later.
TEST(FocusManagerTest, ALockClearsTheFocusAndAnUnlockTakesEffectAtTheEndOfTheFrame) {
    engine::World world;
    FocusManager& focus = FocusManager::Of(world);
    auto& a =
        static_cast<FocusReceiver&>(world.CreateObject("a").AddComponent(std::make_unique<FocusReceiver>()));
    focus.RequestFocus(&a.gameObject(), FocusPriority::UI);
    focus.Arbitrate();
    focus.Lock(true);
    EXPECT_TRUE(focus.IsFocusEmpty());
    focus.Lock(false);
    EXPECT_TRUE(focus.IsLocked()) << "until the end of the frame";
    focus.RequestFocus(&a.gameObject(), FocusPriority::UI); // still locked: ignored
    world.RunFrame(0.02f);
    EXPECT_FALSE(focus.IsLocked());
    EXPECT_TRUE(focus.IsFocusEmpty());
    // The single notice dates from before the lock; the request made while locked never reached
    // the receiver.
    EXPECT_EQ(a.got, 1);

    // An object without a receiver is an authoring fault: logged, still focused.
    engine::LogCapture capture;
    engine::GameObject& bare = world.CreateObject("bare");
    // This request is accepted, which also shows that the unlock has taken effect.
    focus.RequestFocus(&bare, FocusPriority::UI);
    focus.Arbitrate();
    EXPECT_FALSE(focus.IsFocusEmpty());
    EXPECT_TRUE(capture.Contains("FocusManager: no OnGetFocus receiver"));
}

} // namespace
