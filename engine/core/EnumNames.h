#pragma once
// Name tables for enumerations, declared once next to the enumeration and used both ways:
// logs and keys write values by name, deep links and saves read them back. Names are matched
// exactly (case-sensitive).
//
// Declare the table as a constexpr function found by argument-dependent lookup, in the
// enumeration's own namespace (or as a friend inside the class that holds it):
//
//     enum class PopupRetval { undef, yes, no, later };
//     constexpr auto EnumNameTable(PopupRetval) {
//         using enum PopupRetval;
//         return engine::EnumTable<PopupRetval>({{undef, "undef"}, {yes, "yes"}, {no, "no"},
//                                                 {later, "later"}});
//     }
//
// then `engine::ToName(PopupRetval::yes)` is "yes" and `engine::ParseEnum<PopupRetval>("no")`
// holds PopupRetval::no.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E> struct EnumEntry {
    E value;
    std::string_view name;
};

template <typename E, size_t N>
constexpr std::array<EnumEntry<E>, N> EnumTable(const EnumEntry<E> (&entries)[N]) {
    std::array<EnumEntry<E>, N> table{};
    for (size_t i = 0; i < N; ++i)
        table[i] = entries[i];
    return table;
}

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNameTable(e);
};

template <NamedEnum E> constexpr auto EnumEntries() {
    return EnumNameTable(E{});
}

template <NamedEnum E> constexpr size_t EnumEntryCount() {
    return EnumEntries<E>().size();
}

// The value's name, or an empty view when the table has none for it.
template <NamedEnum E> constexpr std::string_view ToName(E value) {
    for (const auto& entry : EnumEntries<E>())
        if (entry.value == value) return entry.name;
    return {};
}

// The value's name, or its decimal number when it has none (what a log line should show).
template <NamedEnum E> std::string ToString(E value) {
    const std::string_view name = ToName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

enum class EnumParse {
    NamesOnly,
    // Also accept a decimal number ("-"? digits, nothing else) equal to a value of the table.
    NamesOrNumbers,
};

template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text, EnumParse mode = EnumParse::NamesOnly) {
    for (const auto& entry : EnumEntries<E>())
        if (entry.name == text) return entry.value;
    if (mode != EnumParse::NamesOrNumbers || text.empty()) return std::nullopt;

    bool negative = false;
    size_t i = 0;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == text.size() || text.size() - i > 18) return std::nullopt;
    long long number = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    if (negative) number = -number;
    for (const auto& entry : EnumEntries<E>())
        if (static_cast<long long>(static_cast<std::underlying_type_t<E>>(entry.value)) == number)
            return entry.value;
    return std::nullopt;
}

} // namespace engine
