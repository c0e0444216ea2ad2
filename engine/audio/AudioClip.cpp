#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

#include <filesystem>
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

std::optional<float> WavLength(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(bytes.data() + 8), 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
            const uint16_t channels = U16(bytes, body + 2);
            const uint32_t rate = U32(bytes, body + 4);
            byteRate = U32(bytes, body + 8);
            if (channels == 0 || rate == 0 || byteRate == 0) return std::nullopt;
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            // A truncated file plays what is there.
            const size_t available = bytes.size() - body;
            const size_t dataBytes = size < available ? size : available;
            return static_cast<float>(static_cast<double>(dataBytes) / byteRate);
        }
        // Chunks are padded to even sizes; stop on sizes that would run past the end.
        const uint64_t next = static_cast<uint64_t>(body) + size + (size & 1u);
        if (next > bytes.size()) return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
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
    if (auto bytes = Resources::LoadBytes(path, kMaxClipBytes)) {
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
