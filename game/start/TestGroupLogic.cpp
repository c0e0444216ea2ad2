/*
 * Counts play sessions and reports them, together with button presses, as analytics events that
 * carry the test group in their name. OnStarted opens a session, OnAppPause parks it in the
 * key-value store, Resume continues or replaces it, and OnAppQuit closes it. sessionActive says
 * that a session is being counted and m_suspended that one is parked; the callbacks here leave at
 * most one of them true. The session number reaches the store in EndSession, so StartSession can
 * derive the next number from the stored one.
 */
#include "game/start/TestGroupLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/services/GameServices.h"
#include "game/services/analytics/EventTracker.h"

#include <charconv>
#include <cmath>

void TestGroupLogic::OnCreated() {
    // A second copy destroys its whole object and registers nothing. The callbacks below compare
    // s_instance with this, because the copy can still receive them before it is gone.
    if (s_instance) {
        world().Destroy(gameObject());
        return;
    }
    s_instance = this;
    ProvideLink<ITestGroup>(world(), this);
    if (!transform().parent()) world().DontDestroyOnLoad(gameObject());
}

void TestGroupLogic::OnDestroyed() {
    // The check keeps the end of a second copy from clearing the pointer to the live one.
    if (s_instance == this) s_instance = nullptr;
    WithdrawLink<ITestGroup>(world(), this);
}

engine::KeyValueStore* TestGroupLogic::Store() const {
    return world().services().Get<engine::KeyValueStore>();
}

double TestGroupLogic::Now() const {
    return time().realtimeSinceStartup();
}

void TestGroupLogic::OnStarted() {
    if (s_instance != this) return;
    // A new run of the app is a new session; what a pause before the last quit kept is over.
    if (engine::KeyValueStore* store = Store()) {
        // Must come before StartSession: a leftover pause time from the last run would otherwise
        // stay in the store beside the new session.
        store->DeleteKey(keySessionEnd);
        store->DeleteKey(keySessionLength);
    }
    StartSession();
}

void TestGroupLogic::Send(const std::string& event,
                          std::vector<std::pair<std::string, std::string>> parameters) {
    EventTracker::OnEvent(world(), event + "_" + testGroup, std::move(parameters));
}

std::string TestGroupLogic::ButtonName(MainSceneButton button) {
    switch (button) {
    case MainSceneButton::care:
        return "care";
    case MainSceneButton::challenge:
        return "challenge";
    case MainSceneButton::editor:
        return "editor";
    case MainSceneButton::store:
        return "store";
    default:
        return "nothing";
    }
}

int32_t TestGroupLogic::SessionLength() const {
    // sessionStart may be a back-dated value: Resume and OnAppQuit set it to the current time
    // minus the stored length, so this difference leaves the pause out.
    return static_cast<int32_t>(std::nearbyint(Now() - sessionStart));
}

void TestGroupLogic::StartSession() {
    sessionStart = Now();
    // The stored value is the number of the last session that was ended. With 9 stored, this one
    // is session 10 and takes case 9 below. Without a store the count is 0 and the session is
    // number 1.
    const int32_t stored = Store() ? Store()->GetInt(keyNumSessions, 0) : 0;
    numSessions = stored + 1;
    sessionActive = true;
    switch (stored) {
    case 0:
        Send("session_start_session1");
        break;
    case 9:
        Send("session_start_session10");
        break;
    case 19:
        Send("session_start_session20");
        break;
    case 39:
        Send("session_start_session40");
        break;
    case 99:
        Send("session_start_session100");
        break;
    default:
        break;
    }
    Send("session_start", {{"Session_Nr", std::to_string(numSessions)}});
}

void TestGroupLogic::EndSession() {
    // Makes a repeated call harmless: the number is stored and the events are sent once for each
    // started session.
    if (!sessionActive) return;
    sessionActive = false;
    if (engine::KeyValueStore* store = Store()) store->SetInt(keyNumSessions, numSessions);
    Send("last_button", {{"Button", ButtonName(lastButton)}});
    const std::string length = std::to_string(SessionLength());
    Send("session_end", {{"Length_in_Sec", length}, {"Session_Nr", std::to_string(numSessions)}});
    // The same milestones as in StartSession, which tests the stored count and therefore uses
    // values one lower (0, 9, 19, 39, 99).
    if (numSessions == 1) {
        Send("last_button_session1", {{"Button", ButtonName(lastButton)}});
        Send("session_end_session1", {{"Length_in_Sec", length}});
    } else if (numSessions == 10 || numSessions == 20 || numSessions == 40 || numSessions == 100) {
        Send("session_end_session" + std::to_string(numSessions), {{"Length_in_Sec", length}});
    }
    engine::Log::Info("session end after " + length + " seconds");
}

void TestGroupLogic::OnAppPause(bool paused) {
    if (s_instance != this) return;
    engine::KeyValueStore* store = Store();
    if (paused) {
        // A repeated pause finds the session inactive and leaves the values of the first one
        // untouched.
        if (!sessionActive || !store) return;
        // The length comes from the running clock, the moment of the pause from the wall clock.
        // Resume measures the pause with the wall clock as well, so the two must stay in the same
        // unit, ticks.
        store->SetInt(keySessionLength, SessionLength());
        store->SetString(keySessionEnd, std::to_string(world().wallClock().Now().Ticks()));
        // Held until the app comes back (or quits): a resume decides whether it goes on.
        sessionActive = false;
        m_suspended = true;
        return;
    }
    // The flag keeps a resume without an earlier pause from touching the running session.
    if (m_suspended) Resume();
}

void TestGroupLogic::Resume() {
    m_suspended = false;
    engine::KeyValueStore* store = Store();
    const std::string end = store ? store->GetString(keySessionEnd) : std::string();
    int64_t ticks = 0;
    const auto parsed = std::from_chars(end.data(), end.data() + end.size(), ticks);
    // A stored time that does not read as a number counts as no pause stored.
    if (end.empty() || parsed.ec != std::errc() || parsed.ptr != end.data() + end.size()) {
        StartSession();
    } else {
        const double paused = static_cast<double>(world().wallClock().Now().Ticks() - ticks) /
                              static_cast<double>(engine::kTicksPerSecond);
        // A pause of 1799 seconds continues the session, one of exactly 1800 ends it. With a
        // stored length of 300 and a current time of 2000, sessionStart becomes 1700 in both
        // cases, so the length reads 300 again.
        if (paused >= maxPausePerSession) {
            sessionStart = Now() - store->GetInt(keySessionLength, 0);
            // EndSession returns at once for an inactive session, so the flag has to be raised
            // before the call.
            sessionActive = true;
            EndSession();
            StartSession();
        } else {
            sessionStart = Now() - store->GetInt(keySessionLength, 0);
            sessionActive = true;
        }
    }
    if (store) {
        store->DeleteKey(keySessionEnd);
        store->DeleteKey(keySessionLength);
    }
}

void TestGroupLogic::OnAppQuit() {
    if (s_instance != this) return;
    // The platform pauses the app before it quits: the held session ends at its length so far.
    if (m_suspended) {
        m_suspended = false;
        engine::KeyValueStore* store = Store();
        sessionStart = Now() - (store ? store->GetInt(keySessionLength, 0) : 0);
        sessionActive = true;
        if (store) {
            store->DeleteKey(keySessionEnd);
            store->DeleteKey(keySessionLength);
        }
    }
    // For a session that was not paused this closes it at its running length; after the block
    // above it closes the restored one.
    EndSession();
}

void TestGroupLogic::OnGroupEvent(const std::string& event, MainSceneButton button) {
    // firstButton is not reset by a new session, so the first press is reported once in the life
    // of this component, while lastButton follows each press and is sent by EndSession.
    if (firstButton == MainSceneButton::nothing) {
        Send("first_button", {{"Button", ButtonName(button)}});
        if (numSessions == 1) Send("first_button_session1", {{"Button", ButtonName(button)}});
        firstButton = button;
    }
    lastButton = button;
    Send(event);
}

void TestGroupLogic::OnGroupEvent(const std::string& event) {
    Send(event);
}

void TestGroupLogic::OnGroupEvent(const std::string& event, const std::string& param,
                                  const std::string& value) {
    Send(event, {{param, value}});
}
