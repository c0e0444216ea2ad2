/*
 * Turns the typed keys into calls on the key-value store. The public Read and IsSet overloads
 * unpack a key into name, fallback and kind and hand these to one reader per stored type, which
 * checks the type first and then what the kind allows. Reading never repairs the store, so a bad
 * value stays there and is logged again on each read until it is overwritten or deleted. Writing
 * sets the value first and then flushes if the key asks for it.
 */
#include "game/core/PersistentKeys.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>

namespace PersistentKeys {
namespace {

// The switch has no default label, so a compiler can warn when Kind gains a value without a word
// here. The return after it covers numbers outside the enumeration.
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return "text";
    case Kind::Number:
        return "whole number";
    case Kind::Count:
        return "count";
    case Kind::Switch:
        return "switch";
    case Kind::Flag:
        return "flag";
    case Kind::Decimal:
        return "number";
    case Kind::DateTime:
        return "date-time";
    }
    return "value";
}

// `what` and `fallback` arrive as finished text; callers put the quotes around strings themselves.
void LogBad(std::string_view name, Kind kind, const std::string& what, const std::string& fallback) {
    engine::Log::Warning("PersistentKeys: bad saved " + std::string(KindName(kind)) + " under \"" +
                         std::string(name) + "\" (" + what + "), using " + fallback);
}

// With int and float ruled out, the last line takes the value to be a string; a further
// alternative in KeyValue would make std::get throw there. Text is cut to 40 bytes to keep the log
// line short.
std::string Describe(const engine::KeyValue& v) {
    if (std::holds_alternative<int32_t>(v)) return "whole number " + std::to_string(std::get<int32_t>(v));
    if (std::holds_alternative<float>(v)) return "number " + std::to_string(std::get<float>(v));
    return "text \"" + std::get<std::string>(v).substr(0, 40) + "\"";
}

// A stored empty string is a valid value and comes back as such; the fallback stands in only for a
// missing key or a non-string value.
std::string ReadText(const engine::KeyValueStore& store, std::string_view name, std::string_view fallback,
                     Kind kind) {
    const auto value = store.Get(name);
    if (!value) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(&*value)) return *s;
    LogBad(name, kind, Describe(*value), "\"" + std::string(fallback) + "\"");
    return std::string(fallback);
}

// Nothing is converted: a stored float 1.0 is a wrong type here and yields the fallback.
int32_t ReadWhole(const engine::KeyValueStore& store, std::string_view name, int32_t fallback, Kind kind) {
    const auto value = store.Get(name);
    if (!value) return fallback;
    const auto* i = std::get_if<int32_t>(&*value);
    if (!i) {
        LogBad(name, kind, Describe(*value), std::to_string(fallback));
        return fallback;
    }
    // Only Count and Switch limit the range. A Count of -3 or a Switch of 2 reads as the fallback,
    // while a Number of -3 passes. The fallback itself is not checked.
    if ((kind == Kind::Count && *i < 0) || (kind == Kind::Switch && *i != 0 && *i != 1)) {
        LogBad(name, kind, std::to_string(*i), std::to_string(fallback));
        return fallback;
    }
    return *i;
}

float ReadDecimal(const engine::KeyValueStore& store, std::string_view name, float fallback, Kind kind) {
    const auto value = store.Get(name);
    if (!value) return fallback;
    const auto* f = std::get_if<float>(&*value);
    // The null test must come first, since the second test dereferences `f`. NaN and infinity are
    // rejected so that they cannot spread into later arithmetic and comparisons.
    if (!f || !std::isfinite(*f)) {
        LogBad(name, kind, Describe(*value), std::to_string(fallback));
        return fallback;
    }
    return *f;
}

// A flag counts as set whenever its key exists, even with 0 stored. Other kinds go by value, so a
// missing `tutorialActive` reads as its default 1 and answers true.
bool Present(const engine::KeyValueStore& store, std::string_view name, int32_t fallback, Kind kind) {
    if (kind == Kind::Flag) return store.HasKey(name);
    return ReadWhole(store, name, fallback, kind) != 0;
}

void Commit(engine::KeyValueStore& store, Flush flush) {
    if (flush == Flush::Now) store.Flush();
}

} // namespace

// Five prefixes times four tiers fill the 20 slots exactly; another prefix or tier means enlarging
// the array here and in the header, or `i` runs past its end. "FencesFences_" is the fourth
// prefix, so "FencesFences_Tier01bought" lands at index 12.
std::array<std::string, 20> LegacyDecorationKeys() {
    std::array<std::string, 20> keys;
    size_t i = 0;
    for (std::string_view prefix : kLegacyDecorationPrefixes)
        for (int tier = 1; tier <= 4; ++tier)
            keys[i++] = std::string(prefix) + "Tier0" + std::to_string(tier) + "bought";
    return keys;
}

std::string Read(const engine::KeyValueStore& store, const Key<std::string_view>& key) {
    return ReadText(store, key.name, key.fallback, key.kind);
}
std::string Read(const engine::KeyValueStore& store, const KeyPattern<std::string_view>::Bound& key) {
    return ReadText(store, key.name, key.fallback, key.kind);
}
// The caller's fallback replaces the one in the key, which is ignored here.
std::string Read(const engine::KeyValueStore& store, const KeyPattern<std::string_view>::Bound& key,
                 std::string_view fallback) {
    return ReadText(store, key.name, fallback, key.kind);
}
int32_t Read(const engine::KeyValueStore& store, const Key<int32_t>& key) {
    return ReadWhole(store, key.name, key.fallback, key.kind);
}
int32_t Read(const engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key) {
    return ReadWhole(store, key.name, key.fallback, key.kind);
}
int32_t Read(const engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key, int32_t fallback) {
    return ReadWhole(store, key.name, fallback, key.kind);
}
float Read(const engine::KeyValueStore& store, const KeyPattern<float>::Bound& key) {
    return ReadDecimal(store, key.name, key.fallback, key.kind);
}

bool IsSet(const engine::KeyValueStore& store, const Key<int32_t>& key) {
    return Present(store, key.name, key.fallback, key.kind);
}
bool IsSet(const engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key) {
    return Present(store, key.name, key.fallback, key.kind);
}

std::optional<engine::DateTime> ReadDateTime(const engine::KeyValueStore& store,
                                             const Key<std::string_view>& key) {
    if (!store.HasKey(key.name)) return std::nullopt;
    const std::string text = ReadText(store, key.name, "", key.kind);
    // Empty means either that an empty string was stored or that the value was no string, which
    // ReadText has already logged; returning here avoids a second log line.
    if (text.empty()) return std::nullopt;
    auto parsed = engine::DateTime::ParseInvariant(text);
    if (!parsed) LogBad(key.name, key.kind, "\"" + text.substr(0, 40) + "\"", "no time stored");
    return parsed;
}

std::optional<int64_t> ReadTicks(const engine::KeyValueStore& store, const Key<std::string_view>& key) {
    // Without this test a missing key would read as the key's fallback, and the "0" of
    // `lastSessionEnd` would pass for a real tick count.
    if (!store.HasKey(key.name)) return std::nullopt;
    const std::string text = ReadText(store, key.name, key.fallback, key.kind);
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    // from_chars stops at the first character that is no digit, so "123abc" parses as 123 and only
    // `ptr != end` rejects it. Numbers beyond 64 bits are caught through `ec`.
    if (text.empty() || ec != std::errc() || ptr != end) {
        // Logs as Number rather than the key's own kind, because the text was a proper string and
        // only its content failed as a number.
        LogBad(key.name, Kind::Number, "\"" + text.substr(0, 40) + "\"", "no time stored");
        return std::nullopt;
    }
    return ticks;
}

// The kind is not checked on writing in any of these overloads: a -1 written to a Count key is
// stored, then logged and replaced by the fallback when read.
void Write(engine::KeyValueStore& store, const Key<std::string_view>& key, std::string_view value) {
    store.SetString(key.name, value);
    Commit(store, key.flush);
}
void Write(engine::KeyValueStore& store, const KeyPattern<std::string_view>::Bound& key,
           std::string_view value) {
    store.SetString(key.name, value);
    Commit(store, key.flush);
}
void Write(engine::KeyValueStore& store, const Key<int32_t>& key, int32_t value) {
    store.SetInt(key.name, value);
    Commit(store, key.flush);
}
void Write(engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key, int32_t value) {
    store.SetInt(key.name, value);
    Commit(store, key.flush);
}
void Write(engine::KeyValueStore& store, const KeyPattern<float>::Bound& key, float value) {
    store.SetFloat(key.name, value);
    Commit(store, key.flush);
}
void WriteDateTime(engine::KeyValueStore& store, const Key<std::string_view>& key,
                   const engine::DateTime& value) {
    store.SetString(key.name, value.ToInvariantString());
    Commit(store, key.flush);
}
// Since readers of a flag look only at its presence, writing 0 does not clear it; Delete does.
void Mark(engine::KeyValueStore& store, const Key<int32_t>& key) {
    Write(store, key, 1);
}
void Mark(engine::KeyValueStore& store, const KeyPattern<int32_t>::Bound& key) {
    Write(store, key, 1);
}
// Takes a bare name so that keys without a Key constant, such as those from LegacyDecorationKeys,
// can be removed too. With no key to carry the flush mode, the caller chooses it, and can pass
// Later for a run of deletions and Now for the last.
void Delete(engine::KeyValueStore& store, std::string_view name, Flush flush) {
    store.DeleteKey(name);
    Commit(store, flush);
}

} // namespace PersistentKeys
