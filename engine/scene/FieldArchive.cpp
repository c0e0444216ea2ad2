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
    Log::Error("Content: " + m_where + ": field '" + field + "': " + message);
}

void FieldArchive::ReportUnknownFields(const std::vector<std::string>& reserved) {
    if (!reading() || !m_data.is_object()) return;
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(m_visited.begin(), m_visited.end(), key) != m_visited.end()) continue;
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        Error(key, "unknown field");
    }
}

Json FieldArchive::WriteBasic(float v) {
    // JSON has no NaN or infinity; keep them as strings so a copy is exact.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return static_cast<double>(v);
}

namespace {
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
