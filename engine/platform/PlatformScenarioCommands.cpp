#include "engine/platform/PlatformScenarioCommands.h"

#include "engine/platform/Keyboard.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"

#include <optional>
#include <string>

namespace engine {
namespace {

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

} // namespace

void RegisterPlatformScenarioCommands(ScenarioRunner& runner, ScenarioHost& host) {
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
            keys.QueueKey(k, true);
            keys.QueueKey(k, false);
        });
    });
    runner.Register("key-down", 1, "key-down NAME", [&host, withKey](const ScenarioRunner::Args& a) {
        return withKey(a[0], [&host](Key k) { Keyboard::Of(host.world()).QueueKey(k, true); });
    });
    runner.Register("key-up", 1, "key-up NAME", [&host, withKey](const ScenarioRunner::Args& a) {
        return withKey(a[0], [&host](Key k) { Keyboard::Of(host.world()).QueueKey(k, false); });
    });
    runner.Register(
        "expect-key", 2, "expect-key NAME held|up", [&runner, &host](const ScenarioRunner::Args& a) {
            const std::optional<Key> key = KeyNamed(a[0]);
            if (!key) return runner.Fail("unknown key '" + a[0] + "'");
            if (a[1] != "held" && a[1] != "up")
                return runner.Fail("expect-key wants held or up, not '" + a[1] + "'");
            const bool held = Keyboard::Of(host.world()).GetKey(*key);
            return runner.Expect(held == (a[1] == "held"), a[0] + " " + a[1], held ? "held" : "up");
        });
}

} // namespace engine
