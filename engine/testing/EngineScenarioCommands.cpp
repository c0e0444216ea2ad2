/*
 * Registers the script commands that drive a hosted game and check its state: time, key-value
 * store, log, scenes, objects and wall clock. Handlers turn their text arguments into values
 * through the runner and then act on the host; checks end in Expect, which counts them. The
 * handlers keep references to the runner and the host, so both must outlive the registered
 * commands. They ask the host for its world and store when they run, not at registration, because
 * a restart replaces them.
 */
#include "engine/core/DateTime.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace engine {

namespace {

// Words a stored value, or its absence, for the "found" part of a failed check. Nine digits are
// enough to tell any two floats apart, so a stored 0.1f prints as 0.100000001.
std::string Describe(const std::optional<KeyValue>& v) {
    if (!v) return "no key";
    if (const auto* i = std::get_if<int32_t>(&*v)) return "int " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&*v)) {
        std::ostringstream os;
        os.precision(9);
        os << "float " << *f;
        return os.str();
    }
    return "string \"" + std::get<std::string>(*v) + "\"";
}

// The stored type decides how the text is compared. An int is compared as text, so 7 matches "7"
// but not "07" or "+7".
bool Matches(const KeyValue& v, const std::string& expected) {
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i) == expected;
    if (const auto* f = std::get_if<float>(&v)) {
        char* end = nullptr;
        const float e = std::strtof(expected.c_str(), &end);
        // The whole text must be a number: empty text stops the parse at its start, and "1.5x"
        // leaves an x behind.
        if (end == expected.c_str() || *end != '\0') return false;
        // The tolerance is 1e-6 up to a magnitude of 1 and grows with the expected value beyond
        // it: for 1000 it is 0.001. NaN equals nothing, itself included, so it needs its own test.
        return *f == e || (std::isnan(*f) && std::isnan(e)) ||
               std::fabs(*f - e) <= 1e-6f * std::fmax(1.0f, std::fabs(e));
    }
    return std::get<std::string>(v) == expected;
}

// Puts the arguments back together with one space between them, so a run of spaces survives only
// inside a quoted argument.
std::string Join(const ScenarioRunner::Args& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i)
        s += (i > from ? " " : "") + a[i];
    return s;
}

void Advance(ScenarioHost& host, double seconds, bool gameTime) {
    const double step = host.frameTime();
    double left = seconds;
    // Repeated subtraction can leave a tiny rest; the threshold keeps that from becoming an extra
    // frame.
    while (left > 1e-9) {
        const double dt = left < step ? left : step;
        host.RunFrame(gameTime ? static_cast<float>(dt) * host.world().time().timeScale() : 0.0f,
                      static_cast<float>(dt));
        left -= dt;
    }
}

} // namespace

void RegisterEngineScenarioCommands(ScenarioRunner& r, ScenarioHost& host) {
    r.Register("frames", 1, "frames N", [&r, &host](const ScenarioRunner::Args& a) {
        long long n;
        if (!r.ParseInt(a[0], n) || n < 0) return n >= 0 ? false : r.Fail("frame count must not be negative");
        // The time scale is read again for every frame and touches only the game delta: a frame
        // time of 0.02 at scale 0.5 gives 0.01 game and 0.02 real seconds.
        for (long long i = 0; i < n; ++i)
            host.RunFrame(host.frameTime() * host.world().time().timeScale(), host.frameTime());
        return true;
    });
    r.Register("frame-time", 1, "frame-time SECONDS", [&r, &host](const ScenarioRunner::Args& a) {
        double s;
        if (!r.ParseDouble(a[0], s)) return false;
        // With a step of zero, Advance would never use up its duration.
        if (s <= 0.0) return r.Fail("frame time must be above 0");
        host.SetFrameTime(static_cast<float>(s));
        return true;
    });
    r.Register("seconds", 1, "seconds S", [&r, &host](const ScenarioRunner::Args& a) {
        double s;
        if (!r.ParseDouble(a[0], s) || s < 0) return false;
        Advance(host, s, true);
        return true;
    });
    r.Register("real-seconds", 1, "real-seconds S", [&r, &host](const ScenarioRunner::Args& a) {
        double s;
        if (!r.ParseDouble(a[0], s) || s < 0) return false;
        Advance(host, s, false);
        return true;
    });
    r.Register("time-scale", 1, "time-scale S", [&r, &host](const ScenarioRunner::Args& a) {
        double s;
        if (!r.ParseDouble(a[0], s)) return false;
        host.world().time().SetTimeScale(static_cast<float>(s));
        return true;
    });
    r.Register("set-kv", 3, "set-kv KEY int|float|string VALUE", [&r, &host](const ScenarioRunner::Args& a) {
        KeyValueStore& kv = host.store();
        if (a[1] == "int") {
            long long v;
            if (!r.ParseInt(a[2], v)) return false;
            // The value is parsed wider than it is stored, so 2147483648 is reported here instead
            // of wrapping when narrowed to 32 bits.
            if (v < INT32_MIN || v > INT32_MAX) return r.Fail("int value out of range: " + a[2]);
            kv.SetInt(a[0], static_cast<int32_t>(v));
        } else if (a[1] == "float") {
            double v;
            if (!r.ParseDouble(a[2], v)) return false;
            kv.SetFloat(a[0], static_cast<float>(v));
        } else if (a[1] == "string") {
            // Unquoted words after the type all belong to the value. An empty string has to be
            // written as "" to reach the three required arguments.
            kv.SetString(a[0], Join(a, 2));
        } else {
            return r.Fail("type must be int, float or string, not '" + a[1] + "'");
        }
        return true;
    });
    r.Register("expect-kv", 2, "expect-kv KEY VALUE", [&r, &host](const ScenarioRunner::Args& a) {
        const auto v = host.store().Get(a[0]);
        const std::string expected = Join(a, 1);
        // Only the value is compared, not its type: int 5 and string "5" both satisfy an expected
        // 5. A missing key fails and is described as such.
        return r.Expect(v && Matches(*v, expected), a[0] + " = " + expected, Describe(v));
    });
    r.Register("expect-no-kv", 1, "expect-no-kv KEY", [&r, &host](const ScenarioRunner::Args& a) {
        const auto v = host.store().Get(a[0]);
        return r.Expect(!v, "no key " + a[0], Describe(v));
    });
    r.Register("flush", 0, "flush", [&r, &host](const ScenarioRunner::Args&) {
        return host.store().Flush() ? true : r.Fail("the key-value store did not flush");
    });
    r.Register("restart", 0, "restart", [&r, &host](const ScenarioRunner::Args&) {
        return host.Restart() ? true : r.Fail("the game did not start again");
    });
    r.Register("expect-log", 1, "expect-log [info|warning|error] \"TEXT\"",
               [&r](const ScenarioRunner::Args& a) {
                   std::optional<LogLevel> level;
                   std::string text = a[0];
                   // A single argument is the text to find, even if it is a level name; with two
                   // or more, the first must be a level. Text of several words without a level
                   // therefore needs quotes.
                   if (a.size() >= 2) {
                       if (a[0] == "info")
                           level = LogLevel::Info;
                       else if (a[0] == "warning")
                           level = LogLevel::Warning;
                       else if (a[0] == "error")
                           level = LogLevel::Error;
                       else
                           return r.Fail("log level must be info, warning or error, not '" + a[0] + "'");
                       text = Join(a, 1);
                   }
                   const auto& lines = r.LogSinceMark();
                   bool found = false;
                   for (const LogEntry& e : lines)
                       if ((!level || e.level == *level) && e.text.find(text) != std::string::npos)
                           found = true;
                   std::string last = lines.empty()
                                          ? "no log lines"
                                          : std::to_string(lines.size()) + " lines, last: [" +
                                                LogLevelName(lines.back().level) + "] " + lines.back().text;
                   // The window moves on whether or not the text was found, so the next expect-log
                   // sees only lines logged after this one. The lines read above are a copy that
                   // moving the mark leaves alone.
                   r.MarkLog();
                   return r.Expect(found,
                                   std::string("a ") + (level ? LogLevelName(*level) : "") +
                                       " log line containing \"" + text + "\"",
                                   last);
               });
    r.Register("load-scene", 1, "load-scene NAME", [&r, &host](const ScenarioRunner::Args& a) {
        auto op = host.scenes().LoadSceneAsync(a[0]);
        // Both deltas are the plain frame time, so a time scale of 0 does not hold game time still
        // while loading. The cap of 600 frames ends a load that never finishes.
        for (int i = 0; i < 600 && !op->isDone(); ++i)
            host.RunFrame(host.frameTime(), host.frameTime());
        if (op->failed()) return r.Fail("scene " + a[0] + " did not load");
        return op->isDone() ? true : r.Fail("scene " + a[0] + " still loading after 600 frames");
    });
    auto activity = [&r, &host](const std::string& path, bool wantActive) {
        GameObject* go = host.world().Find(path);
        // A missing object fails both commands; expect-inactive does not accept absence as
        // inactive.
        if (!go) return r.Expect(false, "object " + path, "nothing at that path");
        const bool active = go->activeInHierarchy();
        return r.Expect(active == wantActive, path + (wantActive ? " active" : " inactive"),
                        active ? "active" : "inactive");
    };
    r.Register("expect-active", 1, "expect-active PATH",
               [activity](const ScenarioRunner::Args& a) { return activity(a[0], true); });
    r.Register("expect-inactive", 1, "expect-inactive PATH",
               [activity](const ScenarioRunner::Args& a) { return activity(a[0], false); });
    r.Register("clock", 2, "clock YYYY-MM-DD HH:MM:SS", [&r, &host](const ScenarioRunner::Args& a) {
        // The date and the time arrive as two arguments because the line is split at spaces. The
        // text is read with the wall clock's own UTC offset.
        const std::string text = a[0] + " " + a[1];
        const auto when = DateTime::ParseInvariant(text, host.world().wallClock().UtcOffsetMinutes());
        if (!when) return r.Fail("not a date and time: '" + text + "' (use YYYY-MM-DD HH:MM:SS)");
        host.world().wallClock().SetVirtual(*when);
        return true;
    });
}

} // namespace engine
