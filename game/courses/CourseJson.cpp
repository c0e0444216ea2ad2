/*
 * Converts a course between its in-memory form and JSON text. CourseToJson builds the text by hand
 * to control how floats are printed and uses the JSON library only to quote names. CourseFromJson
 * lets the library parse, then checks the tree strictly: unknown fields, missing fields and values
 * that do not fit in 32 bits stop it at the first problem. The helpers report through a shared
 * `error` string, which the asset loop also uses as its failure signal.
 */
#include "game/courses/CourseJson.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::json;

// The value must be finite, since JSON has no form for infinity or NaN; ReadCourseFile lets only
// finite values through. Examples: 0.1f prints as "0.1", 1 as "1.0", and 1e20f as "1e+20", which
// needs no suffix.
void AppendFloat(std::string& out, float value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    out.append(text);
    // Keep every float a JSON float: "1" would read back as an integer and "-0" as plain 0.
    if (text.find_first_of(".e") == std::string_view::npos) out.append(".0");
}

void AppendVec3(std::string& out, const engine::Vec3& v) {
    out.append("[");
    AppendFloat(out, v.x);
    out.append(", ");
    AppendFloat(out, v.y);
    out.append(", ");
    AppendFloat(out, v.z);
    out.append("]");
}

bool ReadInt32(const Json& object, const char* key, int32_t& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) {
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    // True for signed and unsigned integers but not for floats, so 3.0 is refused with the message
    // at the end.
    if (it->is_number_integer()) {
        const auto value = it->get<int64_t>();
        // The 64-bit signed conversion wraps large unsigned numbers: 18446744073709551615 would
        // become -1 and pass the range test below. This check catches them first.
        if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
            error = std::string("\"") + key + "\" is out of the 32-bit range";
            return false;
        }
        if (value >= INT32_MIN && value <= INT32_MAX) {
            out = static_cast<int32_t>(value);
            return true;
        }
    }
    error = std::string("\"") + key + "\" must be a 32-bit integer";
    return false;
}

bool ReadVec3(const Json& object, const char* key, engine::Vec3& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 3) {
        error = std::string("\"") + key + "\" must be an array of three numbers";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const Json& v = (*it)[static_cast<std::size_t>(i)];
        if (!v.is_number()) {
            error = std::string("\"") + key + "\" must be an array of three numbers";
            return false;
        }
        // Integers are accepted as well as floats. The finite test has to follow the narrowing:
        // 1e39 is a fine double but lies beyond the largest float, about 3.4e38.
        const auto f = static_cast<float>(v.get<double>());
        if (!std::isfinite(f)) {
            error = std::string("\"") + key + "\" holds a value outside the 32-bit float range";
            return false;
        }
        out[i] = f;
    }
    return true;
}

// Catches misspelt names, but not absent ones; those are left to the code that reads each field.
bool OnlyKeys(const Json& object, std::initializer_list<const char*> allowed, std::string& error) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* name : allowed)
            known = known || key == name;
        if (!known) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    }
    return true;
}

} // namespace

std::string CourseToJson(const CourseFileReadResult& course) {
    std::string out = "{\"ok\": ";
    out.append(course.ok ? "true" : "false");
    out.append(", \"completionTimeTarget\": ").append(std::to_string(course.completionTimeTarget));
    out.append(", \"lastOrderedObstacleIndex\": ").append(std::to_string(course.lastOrderedObstacleIndex));
    out.append(", \"assets\": [");
    // Absent and empty lists both print as "assets": [].
    if (course.courseAssets) {
        bool first = true;
        for (const ObstacleData& record : *course.courseAssets) {
            out.append(first ? "\n  " : ",\n  ");
            first = false;
            out.append("{\"name\": ");
            // By default dump throws on invalid UTF-8; the replace handler substitutes U+FFFD
            // instead, so a record assembled elsewhere cannot make this throw for its name.
            out.append(Json(record.ObstacleAssetName).dump(-1, ' ', false, Json::error_handler_t::replace));
            out.append(", \"position\": ");
            AppendVec3(out, record.Position);
            out.append(", \"rotation\": ");
            AppendVec3(out, record.Rotation);
            out.append("}");
        }
        if (!first) out.append("\n");
    }
    out.append("]}\n");
    return out;
}

CourseJsonParseResult CourseFromJson(std::string_view text) {
    CourseJsonParseResult result;
    // The final `false` turns parse exceptions off; a syntax error yields a discarded value,
    // tested next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        result.error = "not valid JSON (or not valid UTF-8)";
        return result;
    }
    if (!root.is_object()) {
        result.error = "the course must be a JSON object";
        return result;
    }
    // "ok" is allowed so that the output of CourseToJson can be fed back in, but its value is not
    // read. The chain stops at the first failure, so `error` describes that one.
    if (!OnlyKeys(root, {"ok", "completionTimeTarget", "lastOrderedObstacleIndex", "assets"}, result.error) ||
        !ReadInt32(root, "completionTimeTarget", result.completionTimeTarget, result.error) ||
        !ReadInt32(root, "lastOrderedObstacleIndex", result.lastOrderedObstacleIndex, result.error)) {
        return result;
    }
    const auto assets = root.find("assets");
    if (assets == root.end() || !assets->is_array()) {
        result.error = "\"assets\" must be an array";
        return result;
    }
    for (std::size_t i = 0; i < assets->size(); ++i) {
        const Json& entry = (*assets)[i];
        std::string error;
        ObstacleData record;
        if (!entry.is_object()) {
            error = "must be an object";
        } else if (OnlyKeys(entry, {"name", "position", "rotation"}, error)) {
            const auto name = entry.find("name");
            if (name == entry.end() || !name->is_string()) {
                error = "\"name\" must be a string";
            } else {
                record.ObstacleAssetName = name->get<std::string>();
                if (ReadVec3(entry, "position", record.Position, error)) {
                    // The return value can be ignored, because ReadVec3 sets `error` whenever it
                    // fails and the test below looks at that.
                    ReadVec3(entry, "rotation", record.Rotation, error);
                }
            }
        }
        if (!error.empty()) {
            result.error = "assets[" + std::to_string(i) + "]: " + error;
            // Assets parsed before this one stay in the result, so callers must look at `ok`
            // before using the list.
            return result;
        }
        result.assets.push_back(std::move(record));
    }
    result.ok = true;
    return result;
}
