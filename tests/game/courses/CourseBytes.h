#pragma once
// Helpers that spell course files out byte by byte, independent of the writer under test.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace course_bytes {

inline void Int(std::vector<uint8_t>& out, int32_t v) {
    const auto u = std::bit_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

inline void Float(std::vector<uint8_t>& out, float v) {
    Int(out, std::bit_cast<int32_t>(v));
}

// A record with a one-byte length prefix (names up to 127 bytes).
inline void Record(std::vector<uint8_t>& out, std::string_view name, std::initializer_list<float> six) {
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    for (float f : six)
        Float(out, f);
}

inline std::vector<uint8_t> Header(int32_t count, int32_t target) {
    std::vector<uint8_t> out;
    Int(out, count);
    Int(out, target);
    return out;
}

} // namespace course_bytes
