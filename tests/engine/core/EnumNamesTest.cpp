/*
 * Checks the conversion between enum values and their names, driven by a table that each enum
 * supplies through an EnumNameTable function. Two sample enums, one in a namespace and one nested
 * in a struct, show both ways to supply it. The tests then convert in both directions and probe
 * text and values that have no entry.
 */
#include "engine/core/EnumNames.h"

#include <gtest/gtest.h>

namespace sample {
// The gap between 2 and 5 gives the tests a number that has no name.
enum class Answer { undef = 0, yes = 1, no = 2, later = 5 };
// The unnamed parameter only selects the overload: living in the enum's own namespace lets the
// engine's templates find it by argument-dependent lookup.
constexpr auto EnumNameTable(Answer) {
    using enum Answer;
    return engine::EnumTable<Answer>({{undef, "undef"}, {yes, "yes"}, {no, "no"}, {later, "later"}});
}

struct Holder {
    enum class Kind { none, boosterTime, boosterObstacleSmall };
    // For a nested enum the table is a friend defined inside the struct, where the same lookup
    // finds it.
    friend constexpr auto EnumNameTable(Kind) {
        return engine::EnumTable<Kind>({{Kind::none, "none"},
                                        {Kind::boosterTime, "boosterTime"},
                                        {Kind::boosterObstacleSmall, "boosterObstacleSmall"}});
    }
};
} // namespace sample

using engine::EnumParse;
using engine::ParseEnum;
using engine::ToName;
using sample::Answer;

// Evaluated by the compiler, so the lookup has to stay constexpr.
static_assert(ToName(Answer::later) == "later");
static_assert(engine::EnumEntryCount<Answer>() == 4);

TEST(EnumNames, BothWays) {
    for (const auto& entry : engine::EnumEntries<Answer>()) {
        EXPECT_EQ(ParseEnum<Answer>(entry.name), entry.value);
        EXPECT_EQ(ToName(entry.value), entry.name);
    }
    EXPECT_EQ(ToName(sample::Holder::Kind::boosterTime), "boosterTime");
    EXPECT_EQ(ParseEnum<sample::Holder::Kind>("boosterObstacleSmall"),
              sample::Holder::Kind::boosterObstacleSmall);
}

TEST(EnumNames, ParsingIsCaseSensitiveAndNumbersAreOptIn) {
    struct Case {
        const char* text;
        EnumParse mode;
        std::optional<Answer> expected;
    };
    // Names must match exactly, without trimming or case folding. Numbers count only when asked
    // for, must be plain digits from end to end, and must equal a listed value: "5" gives later,
    // while "3" gives nothing.
    const Case cases[] = {
        {"Yes", EnumParse::NamesOnly, std::nullopt},
        {"yes ", EnumParse::NamesOnly, std::nullopt},
        {"", EnumParse::NamesOrNumbers, std::nullopt},
        {"5", EnumParse::NamesOnly, std::nullopt},
        {"5", EnumParse::NamesOrNumbers, Answer::later},
        {"3", EnumParse::NamesOrNumbers, std::nullopt}, // no value 3
        {"-", EnumParse::NamesOrNumbers, std::nullopt},
        {"+1", EnumParse::NamesOrNumbers, std::nullopt},
        {"1x", EnumParse::NamesOrNumbers, std::nullopt},
        {"99999999999999999999", EnumParse::NamesOrNumbers, std::nullopt},
        {"no", EnumParse::NamesOrNumbers, Answer::no},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseEnum<Answer>(c.text, c.mode), c.expected) << '"' << c.text << '"';
}

TEST(EnumNames, UnnamedValueLogsAsNumber) {
    // ToName returns an empty name for an unlisted value; ToString falls back to the number so
    // that a log line still shows something.
    EXPECT_EQ(ToName(static_cast<Answer>(3)), "");
    EXPECT_EQ(engine::ToString(static_cast<Answer>(3)), "3");
    EXPECT_EQ(engine::ToString(Answer::yes), "yes");
}
