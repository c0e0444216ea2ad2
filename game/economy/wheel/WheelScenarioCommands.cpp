/*
 * Lets a scripted test play the wheel through queued touches and button taps instead of calling
 * its methods. Commands run frames themselves, so the wheel moves on while they wait, and they
 * read its public state to decide between success and failure. A usual order is swing, expect the
 * segment, then collect, because collect demands the collect state. Each command looks the wheel
 * up anew and fails if none is running.
 */
#include "game/economy/wheel/WheelScenarioCommands.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/wheel/WheelOfFortune.h"
#include "game/ui/UiScenarioCommands.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Economy {

using Args = engine::ScenarioRunner::Args;

namespace {

constexpr float kSpinWaitSeconds = 60.0f;
// The finger circles this far out on the disc (share of its half size).
constexpr float kGripRadius = 0.6f;
// Long enough for the drag to pass the event system's threshold and settle at its speed.
constexpr float kSwingSeconds = 0.6f;
// The wheel damps a held speed once per frame after the finger's move; the swing makes up for it
// so the wheel is let go at the speed asked for.
constexpr float kHoldDamping = 0.98f;

void Frame(engine::ScenarioHost& host) {
    host.RunFrame(host.frameTime(), host.frameTime());
}

WheelOfFortune* Wheel(engine::ScenarioRunner& r) {
    WheelOfFortune* wheel = WheelOfFortune::instance();
    if (!wheel) r.Fail("no wheel of fortune is running");
    return wheel;
}

// Checks the button before touching it, so a missing or disabled one gives a different message
// from a tap that did not land.
bool TapButton(engine::ScenarioRunner& r, engine::ScenarioHost& host, engine::GameObject* go,
               const std::string& what) {
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button || !go->activeInHierarchy() || !button->IsInteractable())
        return r.Fail("the wheel's " + what + " button is not shown");
    if (!UISystem::TapAtCentre(host, *button))
        return r.Fail("the wheel's " + what + " button did not take the tap");
    return true;
}

} // namespace

void AddWheelScenarioCommands(engine::ScenarioRunner& r, engine::ScenarioHost& host) {
    r.Register("wheel-swing", 1, "wheel-swing SPEED", [&r, &host](const Args& a) {
        double speed = 0.0;
        if (!r.ParseDouble(a[0], speed)) return false;
        // NaN is never greater than 100000, so the range test alone would let it through.
        if (!std::isfinite(speed) || std::fabs(speed) > 100000.0)
            return r.Fail("swing speed out of range: " + a[0]);
        WheelOfFortune* wheel = Wheel(r);
        if (!wheel) return false;
        if (!wheel->show) return r.Fail("the wheel is not shown");
        if (wheel->state != WheelOfFortune::State::start)
            return r.Fail("the wheel waits for no swing (state " + engine::ToString(wheel->state) + ")");
        engine::GameObject* disc = wheel->rectTransWheel.get();
        auto* rt = disc ? disc->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) return r.Fail("the wheel has no disc");
        const engine::Vec2 centre = rt->screenCenter();
        // The shorter side counts, so the circle stays inside a disc that is not square: 400 by
        // 300 gives 0.6 * 0.5 * 300 = 90.
        const float radius =
            kGripRadius * 0.5f * std::min(rt->screenRect().size().x, rt->screenRect().size().y);
        engine::Input& input = engine::Input::Of(host.world());
        float angle = 90.0f; // start at the top of the disc
        auto at = [&](float degrees) {
            const float rad = degrees * 3.14159265f / 180.0f;
            return centre + radius * engine::Vec2(std::cos(rad), std::sin(rad));
        };
        // The touch gets a frame of its own, because the wheel must reach hold before any move is
        // queued.
        input.QueueTouchDown(0, at(angle));
        Frame(host);
        if (wheel->state != WheelOfFortune::State::hold) {
            // Lifts the finger even on failure; otherwise touch 0 would stay down for the commands
            // that follow.
            input.QueueTouchUp(0, at(angle));
            Frame(host);
            return r.Fail("the wheel did not take the grab");
        }
        if (speed != 0.0) {
            // For 490 degrees per second the finger turns at 490 / 0.98 = 500.
            const float perSecond = static_cast<float>(speed) / kHoldDamping;
            // A frame of 1/32 s gives 0.6 * 32 = 19.2, so 20 frames; a frame of 0.25 s gives 3,
            // which is raised to 6.
            const int frames = std::max(6, static_cast<int>(std::ceil(kSwingSeconds / host.frameTime())));
            for (int i = 0; i < frames; ++i) {
                angle += perSecond * host.frameTime();
                input.QueueTouchMove(0, at(angle));
                Frame(host);
            }
        }
        // Released at the last angle moved to, so the release adds no jump of its own.
        input.QueueTouchUp(0, at(angle));
        Frame(host);
        r.Print("wheel let go at " + std::to_string(wheel->wheelCurrentSpeed) + " deg/s");
        return true;
    });
    r.Register("expect-wheel-segment", 1, "expect-wheel-segment N", [&r, &host](const Args& a) {
        long long n = 0;
        if (!r.ParseInt(a[0], n)) return false;
        WheelOfFortune* wheel = Wheel(r);
        if (!wheel) return false;
        // The wait is counted in frames, and the floor of 0.001 s keeps the division finite when
        // the frame time is zero.
        const int frames = static_cast<int>(std::ceil(kSpinWaitSeconds / std::max(host.frameTime(), 0.001f)));
        // No frame runs if the wheel has already left both states, so the check may be repeated.
        for (int i = 0; i < frames && (wheel->state == WheelOfFortune::State::rotate ||
                                       wheel->state == WheelOfFortune::State::hold);
             ++i)
            Frame(host);
        if (wheel->state == WheelOfFortune::State::rotate) return r.Fail("the wheel is still turning");
        if (wheel->lastSegment != n)
            return r.Fail("the wheel stopped on segment " + std::to_string(wheel->lastSegment) + ", not " +
                          a[0]);
        return true;
    });
    r.Register("wheel-collect", 0, "wheel-collect", [&r, &host](const Args&) {
        WheelOfFortune* wheel = Wheel(r);
        if (!wheel) return false;
        if (wheel->state != WheelOfFortune::State::collect)
            return r.Fail("the wheel has nothing to collect (state " + engine::ToString(wheel->state) + ")");
        return TapButton(r, host, wheel->buttonCollect.get(), "collect");
    });
    r.Register("wheel-retry", 0, "wheel-retry", [&r, &host](const Args&) {
        WheelOfFortune* wheel = Wheel(r);
        if (!wheel) return false;
        // No state test here, unlike collect: whether the video button is shown and interactable
        // decides.
        return TapButton(r, host, wheel->buttonRetry.get(), "video");
    });
    r.Register("expect-wheel", 1, "expect-wheel free|video|none", [&r](const Args& a) {
        // A misspelt word fails as a usage error before the wheel is asked, so it cannot pass for
        // a wrong offer.
        if (a[0] != "free" && a[0] != "video" && a[0] != "none")
            return r.Fail("expect-wheel free|video|none");
        WheelOfFortune* wheel = Wheel(r);
        if (!wheel) return false;
        const std::string offer = wheel->Offer();
        if (offer != a[0]) return r.Fail("the wheel offers " + offer + ", not " + a[0]);
        return true;
    });
}

} // namespace Economy
