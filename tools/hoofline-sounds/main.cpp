// hoofline-sounds: writes the game's synthesised sounds as WAV files, checks a folder of them
// and lists their names.
//   hoofline-sounds build DIR    write every sound into DIR (made if missing)
//   hoofline-sounds check DIR    every sound is there, readable, audible, and loops join cleanly
//   hoofline-sounds list
#include "SoundSynth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: hoofline-sounds build DIR | check DIR | list\n");
    return 2;
}

// Stops at the first failure, so sounds already written stay in the folder; a rerun writes the
// whole set again.
int Build(const std::filesystem::path& dir) {
    std::error_code ec;
    // With an error_code this call reports failure through ec instead of throwing. ec is tested
    // rather than the return value, which is also false when the folder already exists.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "hoofline-sounds: cannot make %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const sounds::SoundInfo& sound : sounds::AllSounds()) {
        const std::vector<uint8_t> wav = sounds::EncodeWav(sounds::Synthesise(sound.file));
        if (!sounds::WriteFileInPlace(dir / sound.file, wav, "hoofline-sounds")) return 1;
    }
    return 0;
}

// Carries on past a bad sound so one run reports on the whole set. Files in the folder that
// AllSounds does not name are ignored.
int Check(const std::filesystem::path& dir) {
    int failures = 0;
    for (const sounds::SoundInfo& sound : sounds::AllSounds()) {
        // A file that cannot be opened reads as zero bytes and is caught by the size test below.
        std::ifstream in(dir / sound.file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto fail = [&](const char* why) {
            std::printf("FAIL %s: %s\n", sound.file.c_str(), why);
            ++failures;
        };
        // Skipping short files here keeps the header reads in bounds and stops the unsigned size -
        // 44 from wrapping to a huge count.
        if (bytes.size() < 44) {
            fail("missing or shorter than a WAV header");
            continue;
        }
        if (std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
            std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
            fail("not a WAV file");
            continue;
        }
        // Takes the samples to start at byte 44, two bytes each; an odd last byte is dropped, so
        // 47 bytes give 1 sample.
        const size_t samples = (bytes.size() - 44) / 2;
        auto sample = [&](size_t i) {
            // Low byte first: bytes 0x00 0x80 join to 32768, which the cast turns into -32768.
            const auto v = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
            return static_cast<float>(v) / 32767.0f;
        };
        float peak = 0.0f;
        for (size_t i = 0; i < samples; ++i)
            peak = std::max(peak, std::fabs(sample(i)));
        const float seconds = static_cast<float>(samples) / sounds::kSampleRate;
        // These tests do not skip ahead, so a header with no samples fails both length and peak.
        if (seconds < 0.02f || seconds > 30.0f) fail("length is outside 0.02..30 s");
        if (peak < 0.1f) fail("nearly silent");
        // A loop clicks where its last sample jumps far from its first.
        if (sound.loop && samples > 1 && std::fabs(sample(samples - 1) - sample(0)) > 0.05f)
            fail("the loop's end does not meet its start");
        std::printf("%s %s %.2f s, peak %.2f\n", failures ? "    " : "ok  ", sound.file.c_str(), seconds,
                    peak);
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "list") {
        for (const sounds::SoundInfo& sound : sounds::AllSounds())
            std::printf("%s%s\n", sound.file.c_str(), sound.loop ? " (loop)" : "");
        return 0;
    }
    // Comes after list, the one command that needs no folder.
    if (argc < 3) return Usage();
    if (cmd == "build") return Build(argv[2]);
    if (cmd == "check") return Check(argv[2]);
    return Usage();
}
