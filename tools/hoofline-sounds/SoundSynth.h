#pragma once
// The game's sounds, synthesised from code so the repository carries no recorded audio: short
// effects (hoof beats, jump, landing, bar knock, splash, coin, click, star, cheer) and one music
// loop per location. Every sound is a pure function of its name: the same build gives the same
// bytes. Mono, 16-bit, 44.1 kHz PCM WAV.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 44100;

struct SoundInfo {
    std::string file;  // "coin.wav"
    bool loop = false; // music: the end joins the start without a click
};

// Every sound the game ships, in a fixed order.
const std::vector<SoundInfo>& AllSounds();
// Samples in -1..1; empty for an unknown name.
std::vector<float> Synthesise(const std::string& file);
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples);
// Writes beside the target and renames, so a game running from this build never reads half a
// file. On failure prints why, prefixed by the tool's name, and returns false.
bool WriteFileInPlace(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                      const char* tool);

} // namespace sounds
