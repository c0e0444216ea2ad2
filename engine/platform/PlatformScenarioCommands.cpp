/*
 * Registers script commands that feed the world's Keyboard, Input and Screen as desktop events
 * would. Each command asks the host for its world when it runs, because a restart may have
 * replaced it. The key-down, key-up and tilt commands share one ScriptTilt, so a held key keeps
 * its tilt from one command to the next. Key changes are only queued and show once a frame samples
 * them, whereas tilt and screen size are set at once.
 */
#include "engine/platform/PlatformScenarioCommands.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopInput.h"
#include "engine/platform/Keyboard.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace engine {
namespace {

// Names match exactly, in lower case; anything else gives nullopt, which callers turn into a
// failed command.
std::optional<Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, Key> kNames[] = {
        {"space", Key::Space},   {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left},
        {"right", Key::Right},   {"a", Key::A},   {"d", Key::D},       {"enter", Key::Enter},
        {"escape", Key::Escape}, {"w", Key::W},
    };
    for (const auto& [n, k] : kNames)
        if (name == n) return k;
    return std::nullopt;
}

// The device tilt a script holds: the arrow keys tip it as on the desktop, `tilt` tips it by a
// given amount for a while. Written into the world's input like the platform's reading.
struct ScriptTilt {
    bool left = false, right = false;
    // While set, this replaces the tilt of the keys altogether, even when it is 0.
    std::optional<float> held;
    float x() const {
        if (held) return *held;
        return (right ? DesktopInput::kTilt : 0.0f) - (left ? DesktopInput::kTilt : 0.0f);
    }
    void Apply(World& world) const { Input::Of(world).SetAcceleration({x(), 0.0f, -1.0f}); }
    void Key(Key k, bool down) {
        if (k == Key::Left || k == Key::A) left = down;
        if (k == Key::Right || k == Key::D) right = down;
    }
};

} // namespace

// The commands keep references to runner and host, so both must outlive any command run. The tilt
// is held by shared_ptr because it has to live on after this function returns.
void RegisterPlatformScenarioCommands(ScenarioRunner& runner, ScenarioHost& host) {
    auto tilt = std::make_shared<ScriptTilt>();
    // Runs the action only for a known name; otherwise the command fails and nothing is queued.
    auto withKey = [&runner](const std::string& name, auto&& action) {
        const std::optional<Key> key = KeyNamed(name);
        if (!key)
            return runner.Fail("unknown key '" + name +
                               "' (space, up, down, left, right, a, d, w, enter, escape)");
        action(*key);
        return true;
    };
    runner.Register("key", 1, "key NAME", [&host, withKey](const ScenarioRunner::Args& a) {
        return withKey(a[0], [&host](Key k) {
            Keyboard& keys = Keyboard::Of(host.world());
            // Both changes can be queued at once because Keyboard takes one change per key per
            // frame: the first frame sees the press, the next one the release. The tilt is left
            // alone, unlike with key-down.
            keys.QueueKey(k, true);
            keys.QueueKey(k, false);
        });
    });
    // As on the desktop, left/right (and A/D) also tip the device: a held key steers the horse.
    runner.Register("key-down", 1, "key-down NAME", [&host, withKey, tilt](const ScenarioRunner::Args& a) {
        return withKey(a[0], [&host, tilt](Key k) {
            Keyboard::Of(host.world()).QueueKey(k, true);
            tilt->Key(k, true);
            // The tilt reaches Input right away, while the key itself waits for the next sample.
            tilt->Apply(host.world());
        });
    });
    runner.Register("key-up", 1, "key-up NAME", [&host, withKey, tilt](const ScenarioRunner::Args& a) {
        return withKey(a[0], [&host, tilt](Key k) {
            Keyboard::Of(host.world()).QueueKey(k, false);
            tilt->Key(k, false);
            tilt->Apply(host.world());
        });
    });
    runner.Register("screen-size", 2, "screen-size W H (as a resized window)",
                    [&runner, &host](const ScenarioRunner::Args& a) {
                        long long w = 0, h = 0;
                        if (!runner.ParseInt(a[0], w) || !runner.ParseInt(a[1], h)) return false;
                        // Checked as long long, before the casts to int could cut off a huge
                        // number. Both bounds are allowed: 64 passes, 63 fails.
                        if (w < 64 || h < 64 || w > 8192 || h > 8192)
                            return runner.Fail("screen-size: 64 to 8192 pixels each, not " + a[0] + "x" +
                                               a[1]);
                        Screen::SetSize(static_cast<int>(w), static_cast<int>(h));
                        Input::Of(host.world()).SetScreenSize(Screen::width(), Screen::height());
                        return true;
                    });
    runner.Register("tilt", 2, "tilt X SECONDS (sideways tilt in g, + is right; held while time runs)",
                    [&runner, &host, tilt](const ScenarioRunner::Args& a) {
                        double x = 0.0, seconds = 0.0;
                        if (!runner.ParseDouble(a[0], x) || !runner.ParseDouble(a[1], seconds)) return false;
                        // NaN needs the isfinite test, since comparing it with 1.0 is false and
                        // would let it through.
                        if (!std::isfinite(x) || std::fabs(x) > 1.0)
                            return runner.Fail("tilt: X is a tilt in g between -1 and 1, not " + a[0]);
                        // Written as a negated >= so that NaN fails too; infinity is caught by the
                        // upper bound.
                        if (!(seconds >= 0.0) || seconds > 600.0)
                            return runner.Fail("tilt: SECONDS between 0 and 600, not " + a[1]);
                        tilt->held = static_cast<float>(x);
                        const double step = host.frameTime();
                        // The last frame is cut short to end on time: 0.05 seconds at a step of
                        // 0.02 runs 0.02, 0.02 and 0.01. The 1e-9 margin keeps a rounding
                        // remainder from adding one more tiny frame. Zero seconds run no frame,
                        // and the step must be positive for the loop to end.
                        for (double left = seconds; left > 1e-9; left -= step) {
                            // Re-applied each frame: a restart or a new scene brings a new input.
                            tilt->Apply(host.world());
                            const double dt = left < step ? left : step;
                            // The first argument is the frame's time scaled by the world's time
                            // scale, the second the same time unscaled.
                            host.RunFrame(static_cast<float>(dt) * host.world().time().timeScale(),
                                          static_cast<float>(dt));
                        }
                        // The tilt falls back to the keys still held; without applying it again,
                        // Input would keep the script's value.
                        tilt->held.reset();
                        tilt->Apply(host.world());
                        return true;
                    });
    runner.Register(
        "expect-key", 2, "expect-key NAME held|up", [&runner, &host](const ScenarioRunner::Args& a) {
            const std::optional<Key> key = KeyNamed(a[0]);
            if (!key) return runner.Fail("unknown key '" + a[0] + "'");
            if (a[1] != "held" && a[1] != "up")
                return runner.Fail("expect-key wants held or up, not '" + a[1] + "'");
            // This is the state as last sampled, so a press still waiting in the queue doesn't
            // count as held.
            const bool held = Keyboard::Of(host.world()).GetKey(*key);
            return runner.Expect(held == (a[1] == "held"), a[0] + " " + a[1], held ? "held" : "up");
        });
}

} // namespace engine
