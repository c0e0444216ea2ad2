/*
 * Holds ReadJson to the behaviour of nlohmann's parser: the same text must give the same values
 * with the same number kinds, or fail in both. Short texts cover values, strings, containers,
 * mistakes and comments, and then the JSON files in the assets folder are read both ways. Each
 * text is tried with comments forbidden and allowed, apart from the few built by length.
 */
#include "engine/scene/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using engine::ReadJson;
using Json = nlohmann::json;

namespace {

// Json's == takes 1 (unsigned) for 1 (signed) and 1.0; the kinds matter to content readers.
bool Same(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    // Both parsers refused the text, which counts as agreement.
    if (a.is_discarded()) return true;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // The sizes already match, so the two iterators reach the end together. Objects keep their
        // keys sorted, so the order in the text makes no difference.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !Same(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float())
        return a.get<double>() == b.get<double>() ||
               (std::isnan(a.get<double>()) && std::isnan(b.get<double>()));
    return a == b;
}

void ExpectAsNlohmann(const std::string& text, bool comments = false) {
    const Json ours = ReadJson(text, comments);
    // The false turns exceptions off: bad text comes back as a discarded value, which can then be
    // compared like any other result.
    const Json theirs = Json::parse(text, nullptr, false, comments);
    EXPECT_EQ(ours.is_discarded(), theirs.is_discarded()) << text;
    if (!theirs.is_discarded()) {
        EXPECT_TRUE(Same(ours, theirs))
            << text << "\nours:   " << ours.dump() << "\ntheirs: " << theirs.dump();
    }
}

} // namespace

TEST(JsonReader, ReadsEveryTextAsNlohmannDoes) {
    // The long numbers sit on the edges between kinds: 18446744073709551615 is the largest
    // unsigned 64-bit value, and one more has to become a float.
    const char* cases[] = {
        // plain values and their number kinds
        "0",
        "-0",
        "7",
        "-7",
        "1.5",
        "-0.0",
        "1e3",
        "1E+3",
        "2.5e-3",
        "0.1",
        "3.141592653589793",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e400",
        "-1e400",
        "4.9e-324",
        "1e-400",
        "123456789012345678901234567890",
        "true",
        "false",
        "null",
        "\"\"",
        "\"a b\"",
        " \t\r\n[1] \n",
        // strings
        R"("esc \" \\ \/ \b \f \n \r \t")",
        R"("\u00e9 \ud83d\ude00")",
        R"("\ud800")",
        R"("\x")",
        "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb4\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe0\x80\xaf\"",
        "\"\xc3\"",
        "\"tab\there\"",
        "\"\x7f\"",
        // containers, repeated keys, key order
        "{}",
        "[]",
        "[[]]",
        R"({"b": 1, "a": [1, {"c": null}], "b": {"x": 2}})",
        R"({"k": [1, 2], "k": 3})",
        R"({"objects": [{"name": "A", "position": [0, 1.5, -2], "components": [{"type": "T", "on": true}]}]})",
        // mistakes
        "",
        " ",
        "[",
        "]",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\": }",
        "{,}",
        "{\"a\": 1,}",
        "01",
        "-",
        "1.",
        ".5",
        "1e",
        "+1",
        "tru",
        "nul",
        "[true false]",
        "\"open",
        "[1] x",
        "{'a': 1}",
        "[1]\0",
        "NaN",
        "Infinity",
        "\xef\xbb\xbf[1]",
        "/* c */ [1]",
        "[1] // c",
        "[1, /* c */ 2]",
        "[1] /* open",
        "// only",
        "[1, // x\n 2]",
        "[1]\n// to the end",
        "[1, /* a */ /* b */ 2] // c\r",
        "/ [1]",
        "[1 /**/ , 2]",
        "[1] /* * / */",
    };
    for (const char* c : cases) {
        ExpectAsNlohmann(c);
        // With comments allowed, the texts that hold them should now parse, while an unclosed one
        // must still fail.
        ExpectAsNlohmann(c, true);
    }
    // Given with its length so that the zero byte is really part of the text; in the list above a
    // C string ends there and only "[1]" is read.
    ExpectAsNlohmann(std::string("[1]\0", 4));
    ExpectAsNlohmann(std::string(1000, '[') + std::string(1000, ']'));
    // One closing bracket short, so the mistake shows only after 1000 open levels.
    ExpectAsNlohmann(std::string(1000, '[') + std::string(999, ']'));
}

// Everything the game ships by hand reads the same both ways.
TEST(JsonReader, ReadsTheGamesOwnContentAsNlohmannDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(HOOFLINE_SOURCE_ASSETS)) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode hands over the bytes as stored, with line ends unchanged.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const bool comments : {false, true}) {
            const Json theirs = Json::parse(text.str(), nullptr, false, comments);
            EXPECT_TRUE(Same(ReadJson(text.str(), comments), theirs)) << entry.path();
        }
        ++files;
    }
    // Without this, an empty or wrong folder would pass with nothing compared.
    EXPECT_GT(files, 10);
}
