#pragma once
// A sound the game can play: its resource path ("sounds/coin.wav"), a short name for logs and
// its length, read from the file's header so headless runs know when a one-shot ends. Clips are
// shared, made once per path by the clip library and never changed afterwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
    std::string path;
    std::string name;       // the file name without folder and extension
    float length = 0.0f;    // seconds; 0 when unknown
    bool available = false; // the file is packaged and its header could be read
};

class AudioClipLibrary {
public:
    // The clip of a resource path; a clip that is not packaged is still answered (so callers need
    // no checks) but is marked unavailable and logged once.
    static std::shared_ptr<const AudioClip> Get(std::string_view path);
    static void Clear();
};

// Length in seconds of a RIFF/WAVE PCM file; none when the bytes are not a readable WAV.
std::optional<float> WavLength(std::span<const uint8_t> bytes);

} // namespace engine
