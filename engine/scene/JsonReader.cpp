/*
 * Parses JSON text into a nlohmann value, trying a small hand-written reader first and falling
 * back to nlohmann's own parser for whatever that reader declines. PlainReader moves one pointer
 * forward through the text: Document reads one value, Value picks a method by the first character,
 * and Object and Array call Value again for their contents. A false result from a step travels
 * straight up, and nlohmann then starts again from the beginning of the text. The quick reader
 * therefore never has to explain a mistake, but what it accepts should come out as nlohmann would
 * have built it.
 */
#include "engine/scene/JsonReader.h"

#include "engine/core/Format.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Deeper than this, the text goes to nlohmann's parser, which needs no stack for nesting.
constexpr int kMaxDepth = 200;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the plain subset; false means "not here": the caller hands the text to nlohmann.
class PlainReader {
public:
    // Keeps pointers into the text and no copy, so the text must outlive the reader. One reader
    // serves one document, since nothing moves m_p back.
    PlainReader(std::string_view text, bool comments)
        : m_p(text.data()), m_end(text.data() + text.size()), m_comments(comments) {}

    bool Document(Json& out) {
        if (!Value(out, 0)) return false;
        SkipSpace();
        // Reaching the end is not proof of success, because GiveUp also moves m_p there. When an
        // unclosed comment follows a complete value, the flag is what makes the result false.
        return m_p == m_end && !m_gaveUp;
    }

private:
    // Between tokens: white space and, where allowed, "// ..." to the end of the line and
    // "/* ... */". A comment that does not close (or holds a NUL byte) ends the reading here.
    void SkipSpace() {
        for (;;) {
            while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
                ++m_p;
            // A slash that cannot start a comment stays where it is, and the next token test
            // refuses it.
            if (!m_comments || m_end - m_p < 2 || *m_p != '/') return;
            // Starts past both opening characters, so in slash, star, slash the one star cannot
            // also serve to close the comment.
            const char* c = m_p + 2;
            if (m_p[1] == '/') {
                while (c < m_end && *c != '\n' && *c != '\r' && *c != '\0')
                    ++c;
                if (c == m_end || *c == '\0') return GiveUp();
                m_p = c + 1;
            } else if (m_p[1] == '*') {
                while (c + 1 < m_end && !(c[0] == '*' && c[1] == '/') && *c != '\0')
                    ++c;
                if (c + 1 >= m_end || *c == '\0') return GiveUp();
                m_p = c + 2;
            } else {
                return GiveUp();
            }
        }
    }

    // Leaves the rest to nlohmann's parser: nothing more reads as a token.
    void GiveUp() {
        m_p = m_end;
        m_gaveUp = true;
    }

    bool Value(Json& out, int depth) {
        SkipSpace();
        if (m_p == m_end) return false;
        switch (*m_p) {
        case '{':
            // Depth counts the containers around this one: the outermost has 0, the 200th has 199,
            // and a 201st is refused. This also keeps the index into m_scratch in range.
            return depth < kMaxDepth && Object(out, depth);
        case '[':
            return depth < kMaxDepth && Array(out, depth);
        case '"': {
            ++m_p;
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
            return Literal("true", out, Json(true));
        case 'f':
            return Literal("false", out, Json(false));
        case 'n':
            return Literal("null", out, Json(nullptr));
        default:
            return Number(out);
        }
    }

    bool Literal(std::string_view word, Json& out, Json value) {
        // Compares just the length of the word. In "truex" the leftover x is refused by the
        // caller's next test.
        if (static_cast<size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth) {
        ++m_p; // '{'
        out = Json::object();
        Json::object_t& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            SkipSpace();
            // A comma leads back to this test, so an object with a trailing comma is declined
            // here.
            if (m_p == m_end || *m_p != '"') return false;
            ++m_p;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (m_p == m_end || *m_p != ':') return false;
            ++m_p;
            // A repeated key keeps its last value, as nlohmann's parser does.
            Json& slot = members[std::move(key)];
            // With "a" given as 1 and later as 2, the slot still holds the 1 at this point. The
            // reference stays valid while Value fills it, since map elements do not move.
            slot = Json();
            if (!Value(slot, depth + 1)) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p != '}') return false;
            ++m_p;
            return true;
        }
    }

    bool Array(Json& out, int depth) {
        ++m_p; // '['
        out = Json::array();
        Json::array_t& items = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        // Items gather in this depth's scratch list, so the array is allocated once, at its size.
        std::vector<Json>& scratch = m_scratch[static_cast<size_t>(depth)];
        scratch.clear();
        for (;;) {
            scratch.emplace_back();
            // A nested array uses the list of its own greater depth, so this list and the
            // reference from back() stay untouched meanwhile. After a trailing comma, as in [1,],
            // Value meets the bracket and fails.
            if (!Value(scratch.back(), depth + 1)) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == ',') {
                ++m_p;
                continue;
            }
            if (*m_p != ']') return false;
            ++m_p;
            items.reserve(scratch.size());
            for (Json& item : scratch)
                items.push_back(std::move(item));
            // The items have been moved out; clearing keeps the capacity for the next array at
            // this depth.
            scratch.clear();
            return true;
        }
    }

    // After the opening quote; leaves m_p after the closing one.
    bool String(std::string& out) {
        const char* start = m_p;
        // Plain ASCII text up to the closing quote is copied in one piece. An escape, a control
        // character or a non-ASCII byte ends this loop, and the next one goes on from there: for
        // ab\tc this loop supplies ab, the second adds a tab and c.
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                out.assign(start, m_p);
                ++m_p;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) break;
            ++m_p;
        }
        out.assign(start, m_p);
        while (m_p < m_end) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            // JSON does not allow raw control characters in a string, so a line break inside the
            // quotes is declined.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++m_p == m_end) return false;
                switch (*m_p) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false; // \u and mistakes
                }
                ++m_p;
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++m_p;
                continue;
            }
            // Exactly the sequences nlohmann accepts inside strings.
            const size_t n = Utf8SequenceLength(std::string_view(m_p, static_cast<size_t>(m_end - m_p)), 0);
            if (n == 0) return false;
            out.append(m_p, n);
            m_p += n;
        }
        // The text ended before a closing quote.
        return false;
    }

    // Checks the JSON number grammar by hand and converts afterwards, because from_chars is looser
    // and would also take forms such as 007 or "1." with no digit after the point.
    bool Number(Json& out) {
        const char* start = m_p;
        const bool negative = m_p < m_end && *m_p == '-';
        if (negative) ++m_p;
        if (m_p == m_end) return false;
        // A leading zero stands alone: in 012 the number ends after the 0, and the caller then
        // declines the 1 it finds.
        if (*m_p == '0') {
            ++m_p;
        } else if (IsDigit(*m_p)) {
            while (m_p < m_end && IsDigit(*m_p))
                ++m_p;
        } else {
            return false;
        }
        bool whole = true;
        if (m_p < m_end && *m_p == '.') {
            whole = false;
            ++m_p;
            if (m_p == m_end || !IsDigit(*m_p)) return false;
            while (m_p < m_end && IsDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            whole = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (m_p == m_end || !IsDigit(*m_p)) return false;
            while (m_p < m_end && IsDigit(*m_p))
                ++m_p;
        }
        // Whole numbers beyond 64 bits, and numbers a double cannot hold, are nlohmann's to judge.
        if (whole && negative) {
            // Negative whole numbers are stored signed and the others unsigned, a difference the
            // uint32_t reader in FieldArchive depends on. The lowest value that fits is
            // -9223372036854775808; below it from_chars reports a range error.
            int64_t v = 0;
            const auto r = std::from_chars(start, m_p, v);
            if (r.ec != std::errc() || r.ptr != m_p) return false;
            out = Json(static_cast<Json::number_integer_t>(v));
        } else if (whole) {
            // Holds values up to 18446744073709551615; one more is out of range and declined.
            uint64_t v = 0;
            const auto r = std::from_chars(start, m_p, v);
            if (r.ec != std::errc() || r.ptr != m_p) return false;
            out = Json(static_cast<Json::number_unsigned_t>(v));
        } else {
            double v = 0.0;
            const auto r = std::from_chars(start, m_p, v);
            // A number such as 1e400 is too large for a double and is declined here.
            if (r.ec != std::errc() || r.ptr != m_p || !std::isfinite(v)) return false;
            out = Json(static_cast<Json::number_float_t>(v));
        }
        return true;
    }

    const char* m_p;
    const char* m_end;
    bool m_comments;
    bool m_gaveUp = false;
    // One list for each depth, created up front and never resized, so a reference to one list
    // stays valid while deeper arrays are read.
    std::vector<std::vector<Json>> m_scratch = std::vector<std::vector<Json>>(kMaxDepth + 1);
};

} // namespace

// Malformed text does not throw: with exceptions turned off, parse returns a discarded value,
// which the caller can detect with is_discarded().
nlohmann::json ReadJson(std::string_view text, bool ignoreComments) {
    Json out;
    // A failed attempt may leave out half filled; that value is dropped.
    if (PlainReader(text, ignoreComments).Document(out)) return out;
    return Json::parse(text.begin(), text.end(), nullptr, false, ignoreComments);
}

} // namespace engine
