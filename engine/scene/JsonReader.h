#pragma once
// Reads JSON text into a Json value, giving exactly what nlohmann's own parser gives (the same
// value, the same number kinds, the last of repeated keys), several times faster: content and
// templates are most of what a start reads, and nlohmann's parser walks them a character at a
// time. Plain, well-formed text (what the build and designers write) is read here; anything else
// (\u escapes, numbers beyond 64 bits, comments, a byte-order mark, every mistake, very deep
// nesting) is handed whole to nlohmann's parser, so broken files are judged exactly as before.
#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

// The text's value, or a discarded value (is_discarded()) where it is not valid JSON, as
// Json::parse(text, nullptr, false, ignoreComments) gives.
nlohmann::json ReadJson(std::string_view text, bool ignoreComments = false);

} // namespace engine
