/*
 * Moves single field values between a component's variables and JSON, and reports content that
 * does not fit. The templates in the header choose a field's kind and call in here: writing goes
 * through WriteBasic and its siblings to Put, reading goes through Take to ReadBasic and its
 * siblings, and a replayed copy pulls entries from a tape with NextOnTape. Take also remembers
 * which keys were claimed, so ReportUnknownFields has to run after the fields were visited. A
 * nested object gets an archive of its own that shares the reference resolver and builds its path
 * from the outer one.
 */
#include "engine/scene/FieldArchive.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine {

void FieldArchive::Error(const std::string& field, const std::string& message) {
    ++m_errors;
    Log::Error("Content: " + where() + ": field '" + field + "': " + message);
}

// The first call turns the place into text and clears the callback, so later calls return the
// stored string. The context pointer must still be valid at that first call.
const std::string& FieldArchive::where() const {
    if (m_place.describe) {
        m_where = m_place.describe(m_place.context);
        m_place.describe = nullptr;
    }
    return m_where;
}

// Claimed keys are matched by address, since Take stored pointers to the map's own strings, while
// reserved names are matched by text. Called before the fields are visited, it would report each
// key that is not reserved.
void FieldArchive::ReportUnknownFields(const std::vector<std::string>& reserved) {
    if (!reading() || !m_data.is_object()) return;
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(m_visited.begin(), m_visited.end(), &key) != m_visited.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        Error(key, "unknown field");
    }
}

void FieldArchive::Put(std::string_view name, Json value) {
    m_data[std::string(name)] = std::move(value);
}

const Json* FieldArchive::Take(std::string_view name) {
    if (!m_data.is_object()) return nullptr;
    auto it = m_data.find(name);
    if (it == m_data.end()) return nullptr;
    // Room for every key at once: growing the list key by key cost more than the lookups.
    if (m_visited.empty()) m_visited.reserve(m_data.size());
    // The pointer stays good as long as the object keeps this member, so the data must not change
    // while the archive reads it.
    m_visited.push_back(&it.key());
    return &*it;
}

// Name and kind must both match the next entry. With "speed" and "target" recorded, a copy that
// asks for "target" first marks the tape. From then on each request returns null and Replay leaves
// the field as it is, so a copy may be partly filled until its caller checks complete().
const FieldTape::Entry* FieldArchive::NextOnTape(std::string_view name, FieldTape::Kind kind) {
    if (!m_tape || m_tape->mismatch) return nullptr;
    if (m_tape->next >= m_tape->entries.size() || m_tape->entries[m_tape->next].name != name ||
        m_tape->entries[m_tape->next].kind != kind) {
        m_tape->mismatch = true;
        return nullptr;
    }
    return &m_tape->entries[m_tape->next++];
}

// The tape holds x, y, z, w but the constructor takes w first, hence index 3 in front.
Quat FieldArchive::TapeQuat(const float (&xyzw)[4]) {
    return glm::normalize(Quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]));
}

// Without a resolver the result is a JSON null, which ResolveRef reads back as no reference.
Json FieldArchive::EncodeRef(const Object* target) const {
    return m_refs ? m_refs->Encode(target) : Json();
}

Json FieldArchive::WriteNested(void* object, Visit visit) {
    Json obj = Json::object();
    // The inner archive asks this one for its path, and does so only if a message needs it.
    FieldArchive sub(
        Mode::Write, obj, m_refs,
        Place{[](const void* self) { return static_cast<const FieldArchive*>(self)->where(); }, this});
    visit(object, sub);
    return obj;
}

void FieldArchive::ReadNested(const Json& j, const std::string& field, void* object, Visit visit) {
    if (!j.is_object()) return Error(field, "expected an object");
    // A reading archive never changes its data, so it reads the nested object where it stands.
    struct Nested {
        const FieldArchive* outer;
        const std::string* field;
    } const nested{this, &field};
    // The place points at the local nested, which outlives sub. A message about something inside
    // field "offset" is logged under the outer path followed by ".offset".
    FieldArchive sub(Mode::Read, const_cast<Json&>(j), m_refs,
                     Place{[](const void* c) {
                               const auto* n = static_cast<const Nested*>(c);
                               return n->outer->where() + "." + *n->field;
                           },
                           &nested});
    visit(object, sub);
    // To the outer archive the nested object is one claimed key, so its inner keys have to be
    // checked here, before the error counts are added up.
    sub.ReportUnknownFields();
    m_errors += sub.m_errors;
}

Object* FieldArchive::ResolveRef(const Json& j, const std::string& field) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return nullptr;
    bool missing = false;
    Object* o = m_refs ? m_refs->Resolve(j, missing) : nullptr;
    // A null result without missing set passes silently. With no resolver at all, a token that
    // names something cannot be looked up and counts as an error.
    if (!o && (missing || !m_refs)) Error(field, "reference to a missing object " + j.dump());
    return o;
}

void FieldArchive::WrongRefType(const Json& j, const std::string& field) {
    Error(field, "referenced object " + j.dump() + " has no component of the wanted type");
}

Json FieldArchive::MakeArray() {
    return Json::array();
}

void FieldArchive::Append(Json& array, Json value) {
    array.push_back(std::move(value));
}

// The result is signed so that -1 for a wrong type stays apart from 0 for an empty list: the first
// makes ReadValue keep the old vector, the second replaces it with an empty one.
std::ptrdiff_t FieldArchive::ListSize(const Json& j, const std::string& field) {
    if (!j.is_array()) {
        Error(field, "expected a list");
        return -1;
    }
    return static_cast<std::ptrdiff_t>(j.size());
}

const Json& FieldArchive::ListItem(const Json& j, std::size_t index) {
    return j[index];
}

Json FieldArchive::WriteEnumName(std::string_view name) {
    return std::string(name);
}

Json FieldArchive::WriteEnumNumber(int64_t value) {
    return value;
}

// The returned text belongs to j and lives no longer than it does. After a logged mistake the
// caller sees null with isNumber false, and so leaves the enumeration as it was.
const std::string* FieldArchive::EnumText(const Json& j, int64_t& number, bool& isNumber,
                                          const std::string& field) {
    isNumber = false;
    if (j.is_string()) return &j.get_ref<const std::string&>();
    if (j.is_number_integer()) {
        number = j.get<int64_t>();
        isNumber = true;
        return nullptr;
    }
    Error(field, "expected a name");
    return nullptr;
}

bool FieldArchive::ReadWholeNumber(const Json& j, int64_t& number, const std::string& field) {
    if (!j.is_number_integer()) {
        Error(field, "expected a whole number");
        return false;
    }
    number = j.get<int64_t>();
    return true;
}

Json FieldArchive::WriteBasic(bool v) {
    return v;
}
Json FieldArchive::WriteBasic(int v) {
    return v;
}
Json FieldArchive::WriteBasic(int64_t v) {
    return v;
}
Json FieldArchive::WriteBasic(uint32_t v) {
    return v;
}
Json FieldArchive::WriteBasic(double v) {
    return v;
}
Json FieldArchive::WriteBasic(const std::string& v) {
    return v;
}
Json FieldArchive::WriteBasic(const Vec2& v) {
    return Json::array({v.x, v.y});
}
Json FieldArchive::WriteBasic(const Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}
Json FieldArchive::WriteBasic(const Vec4& v) {
    return Json::array({v.x, v.y, v.z, v.w});
}
// Written with w last, the order that the four-number form in ReadBasic expects.
Json FieldArchive::WriteBasic(const Quat& v) {
    return Json::array({v.x, v.y, v.z, v.w});
}
Json FieldArchive::WriteBasic(const Color& v) {
    return Json::array({v.r, v.g, v.b, v.a});
}
Json FieldArchive::WriteBasic(const Json& v) {
    return v;
}

void FieldArchive::ReadBasic(const Json& j, Json& v, const std::string& f) {
    (void)f;
    v = j;
}

Json FieldArchive::WriteBasic(float v) {
    // JSON has no NaN or infinity; keep them as strings so a copy is exact.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // Widening to double is exact, so the cast back in ReadBasic gives the same float.
    return static_cast<double>(v);
}

namespace {
// Takes whole numbers as well as fractions, plus the three texts that WriteBasic uses for floats.
// When the result is false, out is untouched; the double overload of ReadBasic relies on that, as
// it passes the field itself.
bool ReadNumber(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<double>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<double>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<double>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

// The length must be exactly N, which is how callers tell a three-number form from a four-number
// one. A bad item can leave out partly filled, so callers use it only after a true result.
template <int N> bool ReadFloats(const Json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        double d;
        if (!ReadNumber(j[static_cast<size_t>(i)], d)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}
} // namespace

void FieldArchive::ReadBasic(const Json& j, bool& v, const std::string& f) {
    if (j.is_boolean())
        v = j.get<bool>();
    else
        Error(f, "expected true or false");
}

void FieldArchive::ReadBasic(const Json& j, int& v, const std::string& f) {
    if (j.is_number_integer()) {
        // Compared in 64 bits before narrowing: 3000000000 is above 2147483647, so it is reported
        // instead of wrapping.
        const int64_t x = j.get<int64_t>();
        if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max()) {
            v = static_cast<int>(x);
            return;
        }
    }
    Error(f, "expected a whole number");
}

void FieldArchive::ReadBasic(const Json& j, int64_t& v, const std::string& f) {
    if (j.is_number_integer())
        v = j.get<int64_t>();
    else
        Error(f, "expected a whole number");
}

void FieldArchive::ReadBasic(const Json& j, uint32_t& v, const std::string& f) {
    // The library keeps the non-negative whole numbers it parses as unsigned and negative ones as
    // signed, so -1 fails the type test and 4294967296 fails the range test.
    if (j.is_number_unsigned() && j.get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
        v = static_cast<uint32_t>(j.get<uint64_t>());
    else
        Error(f, "expected a non-negative whole number");
}

void FieldArchive::ReadBasic(const Json& j, float& v, const std::string& f) {
    double d;
    if (ReadNumber(j, d))
        v = static_cast<float>(d);
    else
        Error(f, "expected a number");
}

void FieldArchive::ReadBasic(const Json& j, double& v, const std::string& f) {
    if (!ReadNumber(j, v)) Error(f, "expected a number");
}

void FieldArchive::ReadBasic(const Json& j, std::string& v, const std::string& f) {
    if (j.is_string())
        v = j.get<std::string>();
    else
        Error(f, "expected text");
}

void FieldArchive::ReadBasic(const Json& j, Vec2& v, const std::string& f) {
    float a[2];
    if (ReadFloats<2>(j, a))
        v = {a[0], a[1]};
    else
        Error(f, "expected [x, y]");
}

void FieldArchive::ReadBasic(const Json& j, Vec3& v, const std::string& f) {
    float a[3];
    if (ReadFloats<3>(j, a))
        v = {a[0], a[1], a[2]};
    else
        Error(f, "expected [x, y, z]");
}

void FieldArchive::ReadBasic(const Json& j, Vec4& v, const std::string& f) {
    float a[4];
    if (ReadFloats<4>(j, a))
        v = {a[0], a[1], a[2], a[3]};
    else
        Error(f, "expected [x, y, z, w]");
}

// The two forms differ in length, so at most one matches. The four-number form is normalised: [0,
// 0, 0, 2] becomes the identity rotation with w = 1.
void FieldArchive::ReadBasic(const Json& j, Quat& v, const std::string& f) {
    float a3[3];
    float a4[4];
    if (ReadFloats<3>(j, a3))
        v = QuatFromEuler({a3[0], a3[1], a3[2]});
    else if (ReadFloats<4>(j, a4))
        v = glm::normalize(Quat(a4[3], a4[0], a4[1], a4[2]));
    else
        Error(f, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
}

void FieldArchive::ReadBasic(const Json& j, Color& v, const std::string& f) {
    float a3[3];
    float a4[4];
    if (ReadFloats<4>(j, a4)) {
        v = {a4[0], a4[1], a4[2], a4[3]};
    } else if (ReadFloats<3>(j, a3)) {
        v = {a3[0], a3[1], a3[2], 1.0f};
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The length is tested before sscanf, which by itself would ignore extra characters after
        // the last digit. "#ff8800" gives 255, 136 and 0, so about 1.0, 0.533 and 0.0, and alpha
        // keeps its starting 255 and becomes 1.0.
        unsigned r = 0, g = 0, b = 0, al = 255;
        const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                        (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &al) == 4);
        if (ok)
            v = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                 static_cast<float>(b) / 255.0f, static_cast<float>(al) / 255.0f};
        else
            Error(f, "expected a colour like \"#ff8800\"");
    } else {
        Error(f, "expected a colour [r, g, b, a] or \"#rrggbb\"");
    }
}

} // namespace engine
