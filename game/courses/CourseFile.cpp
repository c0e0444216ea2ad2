/*
 * Turns the bytes of a course file into records and back. ReadCourseFile moves one ByteReader
 * cursor over the input: the header, then ReadRecord for each announced record, then the index at
 * the end. WriteCourseFile must append its fields in that same order. It validates all records
 * before it emits the first byte, with the IsValidUtf8 and IsFinite tests the reader applies too,
 * so what it writes can be read back. Bad data is reported as text in the result, and no state
 * outlives a call.
 */
#include "game/courses/CourseFile.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Cursor over the file's bytes; every read checks the bytes left first.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // Cannot wrap below zero: m_pos advances only after a check against this value, so it stays at
    // or below the size.
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    // On failure neither the cursor nor `out` changes, which lets ReadCourseFile probe for the
    // optional index.
    bool ReadInt32(int32_t& out) {
        uint32_t u = 0;
        if (!ReadUInt32(u)) return false;
        out = std::bit_cast<int32_t>(u);
        return true;
    }

    // Takes any bit pattern, NaN and infinity included; ReadRecord tests for finite values
    // afterwards.
    bool ReadFloat(float& out) {
        uint32_t u = 0;
        if (!ReadUInt32(u)) return false;
        out = std::bit_cast<float>(u);
        return true;
    }

    // Length in 7-bit groups, least significant first, at most five bytes, below 2^31.
    bool Read7BitLength(uint32_t& out, std::string& error) {
        // Example: the bytes AC 02 give 0x2C = 44 from the first group and 2 << 7 = 256 from the
        // second, together 300.
        uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            if (Remaining() == 0) {
                error = "end of data in a string length";
                return false;
            }
            const uint8_t b = m_bytes[m_pos++];
            // Four groups fill 28 bits, so the fifth byte may add only three more. A set
            // continuation bit also puts the byte above 0x07, so it is refused here as well.
            if (i == 4 && b > 0x07) {
                error = "string length above 31 bits";
                return false;
            }
            value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                out = value;
                return true;
            }
        }
        error = "string length longer than five bytes";
        return false;
    }

    bool ReadBytes(std::size_t count, std::string& out) {
        // Compares against the bytes left instead of computing m_pos + count, which a huge count
        // could overflow.
        if (count > Remaining()) return false;
        out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), count);
        m_pos += count;
        return true;
    }

private:
    bool ReadUInt32(uint32_t& out) {
        if (Remaining() < 4) return false;
        const uint8_t* p = m_bytes.data() + m_pos;
        // Assembling the value by shifts makes the result independent of the host's byte order and
        // of the alignment of `p`.
        out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        m_pos += 4;
        return true;
    }

    // Borrowed, not copied: the caller's bytes must outlive the reader.
    std::span<const uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

// Lowest byte first, the mirror of ByteReader::ReadUInt32: 300 goes out as 2C 01 00 00.
void PutUInt32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
    PutUInt32(out, std::bit_cast<uint32_t>(v));
}
void PutFloat(std::vector<uint8_t>& out, float v) {
    PutUInt32(out, std::bit_cast<uint32_t>(v));
}

bool IsFinite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool ReadVec3(ByteReader& reader, engine::Vec3& out) {
    return reader.ReadFloat(out.x) && reader.ReadFloat(out.y) && reader.ReadFloat(out.z);
}

// Fills `out` field by field, so after a failure it may hold part of a record; ReadCourseFile then
// drops it.
bool ReadRecord(ByteReader& reader, ObstacleData& out, std::string& error) {
    uint32_t length = 0;
    if (!reader.Read7BitLength(length, error)) return false;
    // ReadBytes would refuse this length too; testing it here lets the message name the number.
    if (length > reader.Remaining()) {
        error = "string length " + std::to_string(length) + " past the end of data";
        return false;
    }
    if (!reader.ReadBytes(length, out.ObstacleAssetName)) {
        error = "end of data in a name";
        return false;
    }
    if (!IsValidUtf8(out.ObstacleAssetName)) {
        error = "name is not valid UTF-8";
        return false;
    }
    if (!ReadVec3(reader, out.Position) || !ReadVec3(reader, out.Rotation)) {
        error = "end of data in a record";
        return false;
    }
    if (!IsFinite(out.Position) || !IsFinite(out.Rotation)) {
        error = "non-finite position or angle";
        return false;
    }
    return true;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        uint32_t cp = 0;
        // C0 and C1 could only start overlong two-byte forms, and 80 to BF are continuation bytes,
        // so none of them is accepted as a first byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // n - i counts the lead byte too, so a sequence needs at least extra + 1 bytes here.
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. For E2 82 AC the value goes 2, then 2 * 64 + 2
            // = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false; // overlong
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

CourseFileReadResult ReadCourseFile(std::span<const uint8_t> bytes) {
    CourseFileReadResult result;
    ByteReader reader(bytes);
    int32_t count = 0;
    int32_t target = -1;
    if (!reader.ReadInt32(count) || !reader.ReadInt32(target)) {
        result.error = "file shorter than its 8-byte header";
        return result;
    }
    // Stored before the count is judged, so the target time is available even when the records are
    // refused.
    result.completionTimeTarget = target;
    if (count < 0) {
        result.error = "negative record count " + std::to_string(count);
        return result;
    }
    // Refuse a count the remaining bytes cannot hold before reserving anything for it.
    if (static_cast<std::size_t>(count) > reader.Remaining() / kMinCourseRecordBytes) {
        result.error = "record count " + std::to_string(count) + " larger than the file can hold";
        return result;
    }
    // From here on the list is present, so a course with zero records stays distinct from one
    // whose count was refused.
    auto& assets = result.courseAssets.emplace();
    assets.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ObstacleData record;
        std::string error;
        if (!ReadRecord(reader, record, error)) {
            result.error = "record " + std::to_string(i) + ": " + error;
            return result;
        }
        assets.push_back(std::move(record));
    }
    // Files written before the last-ordered index existed end here; they read as "unknown".
    // One to three bytes are neither: the file was cut inside the index.
    const std::size_t trailing = reader.Remaining();
    // `trailing` has to be taken before this read, because a successful read moves the cursor past
    // the index.
    int32_t lastOrdered = -1;
    result.lastOrderedObstacleIndex = reader.ReadInt32(lastOrdered) ? lastOrdered : -1;
    if (trailing > 0 && trailing < 4)
        result.warning =
            "file ends inside its last-ordered index (" + std::to_string(trailing) + " of 4 bytes)";
    result.ok = true;
    return result;
}

CourseFileWriteResult WriteCourseFile(int32_t completionTimeTarget, std::span<const ObstacleData> records,
                                      int32_t lastOrderedObstacleIndex) {
    CourseFileWriteResult result;
    // An upper bound for the reserve below, counting five prefix bytes per name. A single record
    // named "abc" reserves 12 + 5 + 3 + 24 = 44 bytes and uses 40, as its prefix takes one byte.
    std::size_t size = kCourseHeaderBytes + 4;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ObstacleData& r = records[i];
        if (!IsValidUtf8(r.ObstacleAssetName)) {
            result.error = "record " + std::to_string(i) + ": name is not valid UTF-8";
            return result;
        }
        if (!IsFinite(r.Position) || !IsFinite(r.Rotation)) {
            result.error = "record " + std::to_string(i) + ": non-finite position or angle";
            return result;
        }
        // Keeps the length within the 31 bits that Read7BitLength accepts.
        if (r.ObstacleAssetName.size() > static_cast<std::size_t>(INT32_MAX)) {
            result.error = "record " + std::to_string(i) + ": name too long";
            return result;
        }
        size += 5 + r.ObstacleAssetName.size() + 24;
    }
    if (records.size() > static_cast<std::size_t>(INT32_MAX)) {
        result.error = "too many records";
        return result;
    }
    std::vector<uint8_t>& out = result.bytes;
    out.reserve(size);
    PutInt32(out, static_cast<int32_t>(records.size()));
    PutInt32(out, completionTimeTarget);
    for (const ObstacleData& r : records) {
        auto length = static_cast<uint32_t>(r.ObstacleAssetName.size());
        // Low seven bits first, with the top bit set while more follow: 300 gives AC, then 300 >>
        // 7 = 2 ends the loop and goes out as 02.
        while (length >= 0x80) {
            out.push_back(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), r.ObstacleAssetName.begin(), r.ObstacleAssetName.end());
        PutFloat(out, r.Position.x);
        PutFloat(out, r.Position.y);
        PutFloat(out, r.Position.z);
        PutFloat(out, r.Rotation.x);
        PutFloat(out, r.Rotation.y);
        PutFloat(out, r.Rotation.z);
    }
    PutInt32(out, lastOrderedObstacleIndex);
    result.ok = true;
    return result;
}
