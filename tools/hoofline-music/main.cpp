// hoofline-music: writes the game's music loops as WAV files, and checks a folder of them.
//   hoofline-music build DIR SOUNDFONT   play every piece with SOUNDFONT into DIR (made if missing)
//   hoofline-music check DIR             every loop is there, audible and long enough to loop
//   hoofline-music list
#include "MidiRenderer.h"
#include "MusicPieces.h"
#include "SoundSynth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Exit code 2 marks a wrong command line; a failed build or check gives 1.
int Usage() {
    std::fprintf(stderr, "usage: hoofline-music build DIR SOUNDFONT | check DIR | list\n");
    return 2;
}

// Stops at the first failure with exit code 1, so pieces written before it stay in the folder.
int Build(const std::filesystem::path& dir, const std::string& soundfont) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "hoofline-music: cannot make %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const music::Piece& piece : music::AllPieces()) {
        std::vector<float> samples = music::Render(piece, soundfont, sounds::kSampleRate);
        if (samples.empty()) return 1;
        // Finds the largest sample of either sign, so that one factor scales the whole piece: a
        // peak of 0.25 is multiplied by 2. The threshold further down keeps silence from being
        // divided by zero.
        float peak = 0.0f;
        for (float v : samples)
            peak = std::max(peak, std::fabs(v));
        // Music sits under the effects: a common peak well below theirs.
        if (peak > 1e-6f)
            for (float& v : samples)
                v *= 0.5f / peak;
        const std::vector<uint8_t> wav = sounds::EncodeWav(samples);
        if (!sounds::WriteFileInPlace(dir / piece.file, wav, "hoofline-music")) return 1;
    }
    return 0;
}

// Goes on after a failure, so one run reports on the whole set of pieces.
int Check(const std::filesystem::path& dir) {
    int failures = 0;
    for (const music::Piece& piece : music::AllPieces()) {
        // A file that cannot be opened yields no bytes and so falls to the size test below.
        std::ifstream in(dir / piece.file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto fail = [&](const char* why) {
            std::printf("FAIL %s: %s\n", piece.file.c_str(), why);
            ++failures;
        };
        if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") {
            fail("missing or not a WAV file");
            continue;
        }
        // Takes the 44-byte header and 16-bit mono samples of sounds::EncodeWav for granted;
        // beyond "RIFF" the header is not read.
        const size_t samples = (bytes.size() - 44) / 2;
        float peak = 0.0f;
        for (size_t i = 0; i < samples; ++i) {
            // Low byte first; the cast restores the sign. Bytes 0x00 and 0x40 make 16384, about
            // 0.5.
            const auto v = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
            peak = std::max(peak, std::fabs(static_cast<float>(v) / 32767.0f));
        }
        const float seconds = static_cast<float>(samples) / sounds::kSampleRate;
        if (std::fabs(seconds - piece.seconds()) > 0.05f) fail("length differs from the piece's bars");
        // Build scales to a peak of 0.5, so this limit is a fifth of the level it aims for.
        if (peak < 0.1f) fail("nearly silent");
        std::printf("%s %s %.2f s, peak %.2f\n", failures ? "    " : "ok  ", piece.file.c_str(), seconds,
                    peak);
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "list") {
        for (const music::Piece& piece : music::AllPieces())
            std::printf("%s %.1f s, %zu notes\n", piece.file.c_str(), piece.seconds(), piece.notes.size());
        return 0;
    }
    // Too few arguments fall through to the usage text; extra ones are ignored.
    if (cmd == "build" && argc >= 4) return Build(argv[2], argv[3]);
    if (cmd == "check" && argc >= 3) return Check(argv[2]);
    return Usage();
}
