/*
 * Converts the timer box's record to its stored XML text and back. Writing is plain string
 * building. Reading runs cheap checks on the raw text, hands it to pugixml, and then walks the
 * root's children, collecting three required elements into a local record. That record is returned
 * only after every check has passed, so a caller never sees a half-read one. Each refusal fills
 * `error` and returns nothing; a successful read leaves `error` as it was.
 */
#include "game/economy/loot/BoxTimerSaveData.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view kRoot = "BoxTimerSaveData";

// The view is narrowed in place without copying, so the result points into the same text and lives
// no longer than it does.
std::string_view Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool Contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

} // namespace

std::string BoxTimerSaveData::ToXml() const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
    xml += "<BoxTimerSaveData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
    // The three element names here must match those FromXml looks for, since it refuses a record
    // that lacks one of them.
    xml += "  <timeNext>" + timeNext.ToXmlString() + "</timeNext>\n";
    xml += "  <numOpened>" + std::to_string(numOpened) + "</numOpened>\n";
    xml += std::string("  <doubled>") + (doubled ? "true" : "false") + "</doubled>\n";
    xml += "</BoxTimerSaveData>";
    return xml;
}

std::optional<BoxTimerSaveData> BoxTimerSaveData::FromXml(std::string_view text, std::string& error) {
    if (text.empty()) return error = "empty record", std::nullopt;
    if (text.size() > kMaxTextBytes)
        return error = "record longer than " + std::to_string(kMaxTextBytes) + " bytes", std::nullopt;
    // A string read back as a C string would end at an embedded zero, hiding whatever follows it,
    // so such a text is refused before parsing.
    if (std::memchr(text.data(), '\0', text.size())) return error = "record holds a zero byte", std::nullopt;
    // No document type, so no entity can be declared, let alone expanded.
    if (Contains(text, "<!DOCTYPE") || Contains(text, "<!ENTITY"))
        return error = "record declares a document type", std::nullopt;

    pugi::xml_document doc;
    // The text is held as a string whatever its declaration says: read it as UTF-8.
    const unsigned options = pugi::parse_default | pugi::parse_declaration;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) return error = std::string("not XML: ") + parsed.description(), std::nullopt;

    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != kRoot)
        return error = "root element is '" + std::string(root.name()) + "', not BoxTimerSaveData",
               std::nullopt;

    BoxTimerSaveData record;
    bool haveTime = false, haveOpened = false, haveDoubled = false;
    for (const pugi::xml_node child : root.children()) {
        // Comments and stray text between the elements are passed over.
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        const std::string_view value = Trimmed(child.text().get());
        // Picks the flag that belongs to this element, which serves both to spot a duplicate here
        // and to find a missing element after the loop.
        bool* seen = name == "timeNext"    ? &haveTime
                     : name == "numOpened" ? &haveOpened
                     : name == "doubled"   ? &haveDoubled
                                           : nullptr;
        if (!seen) continue; // an element a later release added: not ours to judge
        if (*seen) return error = "element " + std::string(name) + " occurs twice", std::nullopt;
        *seen = true;
        if (name == "timeNext") {
            const auto when = engine::DateTime::ParseXml(value);
            if (!when)
                return error = "timeNext is not a date-time: '" + std::string(value) + "'", std::nullopt;
            record.timeNext = *when;
        } else if (name == "numOpened") {
            int32_t n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars stops at the first character that is no digit, so the end has to be
            // compared: "12x" yields 12 but ends before the x and is refused. "-1" parses and
            // falls to the sign check, and a number beyond int32_t is reported through `ec`.
            if (ec != std::errc() || end != value.data() + value.size() || value.empty() || n < 0)
                return error = "numOpened is not a count: '" + std::string(value) + "'", std::nullopt;
            record.numOpened = n;
        } else {
            if (value == "true" || value == "1")
                record.doubled = true;
            else if (value == "false" || value == "0")
                record.doubled = false;
            else
                return error = "doubled is not true or false: '" + std::string(value) + "'", std::nullopt;
        }
    }
    // When several elements are missing, the message names the first of them in written order.
    if (!haveTime || !haveOpened || !haveDoubled)
        return error = std::string("missing ") + (!haveTime     ? "timeNext"
                                                  : !haveOpened ? "numOpened"
                                                                : "doubled"),
               std::nullopt;
    return record;
}
