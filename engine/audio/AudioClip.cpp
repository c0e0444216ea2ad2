#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> lib;
    return lib;
}

uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

} // namespace

namespace {

// The length from the chunk headers in `head`, the first bytes of a file of `total` bytes. Sets
// `needMore` (and answers none) when a header it must read lies past `head`.
std::optional<float> WavLengthIn(std::span<const uint8_t> head, size_t total, bool& needMore) {
    needMore = false;
    auto within = [&](size_t end) {
        if (end <= head.size()) return true;
        needMore = end <= total;
        return false;
    };
    if (!within(12) || std::string_view(reinterpret_cast<const char*>(head.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(head.data() + 8), 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= total) {
        if (!within(at + 8)) return std::nullopt;
        const std::string_view id(reinterpret_cast<const char*>(head.data() + at), 4);
        const uint32_t size = U32(head, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > total) return std::nullopt;
            if (!within(body + 16)) return std::nullopt;
            const uint16_t channels = U16(head, body + 2);
            const uint32_t rate = U32(head, body + 4);
            byteRate = U32(head, body + 8);
            if (channels == 0 || rate == 0 || byteRate == 0) return std::nullopt;
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            // A truncated file plays what is there.
            const size_t available = total - body;
            const size_t dataBytes = size < available ? size : available;
            return static_cast<float>(static_cast<double>(dataBytes) / byteRate);
        }
        // Chunks are padded to even sizes; stop on sizes that would run past the end.
        const uint64_t next = static_cast<uint64_t>(body) + size + (size & 1u);
        if (next > total) return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

// The length of a packaged WAV from its first bytes and its size, without reading the sound
// itself (music is megabytes; every clip is asked for at start). Outer none: not decided here
// (missing, unreadable, too big, headers further in), so the caller reads the whole file.
std::optional<std::optional<float>> WavLengthFromHead(std::string_view path, size_t maxBytes) {
    constexpr size_t kHeadBytes = 4096;
    const auto file = Resources::Find(path);
    if (!file) return std::nullopt;
    std::error_code ec;
    const uintmax_t total = std::filesystem::file_size(*file, ec);
    if (ec || total > maxBytes) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> head(std::min<size_t>(kHeadBytes, static_cast<size_t>(total)));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (static_cast<size_t>(in.gcount()) != head.size()) return std::nullopt;
    bool needMore = false;
    std::optional<float> length = WavLengthIn(head, static_cast<size_t>(total), needMore);
    if (needMore) return std::nullopt;
    return length;
}

} // namespace

std::optional<float> WavLength(std::span<const uint8_t> bytes) {
    bool needMore = false;
    return WavLengthIn(bytes, bytes.size(), needMore);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(std::string_view path) {
    std::lock_guard lock(g_mutex);
    auto& lib = Library();
    if (auto it = lib.find(path); it != lib.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(path);
    clip->name = std::filesystem::path(clip->path).stem().string();
    // Sound files are small; anything bigger than this is not one of ours.
    constexpr size_t kMaxClipBytes = size_t{32} << 20;
    if (auto fromHead = WavLengthFromHead(path, kMaxClipBytes)) {
        if (*fromHead) {
            clip->length = **fromHead;
            clip->available = true;
        } else {
            Log::Warning("Audio: '" + clip->path + "' is not a readable WAV file; it stays silent");
        }
    } else if (auto bytes = Resources::LoadBytes(path, kMaxClipBytes)) {
        if (auto len = WavLength(*bytes)) {
            clip->length = *len;
            clip->available = true;
        } else {
            Log::Warning("Audio: '" + clip->path + "' is not a readable WAV file; it stays silent");
        }
    } else {
        Log::Warning("Audio: sound '" + clip->path + "' is not packaged; it stays silent");
    }
    lib.emplace(clip->path, clip);
    return clip;
}

void AudioClipLibrary::Clear() {
    std::lock_guard lock(g_mutex);
    Library().clear();
}

} // namespace engine
