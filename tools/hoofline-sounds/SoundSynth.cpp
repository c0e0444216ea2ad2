#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace sounds {
namespace {

constexpr float kTau = 6.28318530718f;

// A small fixed generator, so noise is the same on every machine and compiler.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t m_state;
};

struct Buffer {
    std::vector<float> s;
    bool wrap = false; // loops: what runs past the end comes in at the start
    explicit Buffer(float seconds, bool loop = false)
        : s(static_cast<size_t>(seconds * kSampleRate), 0.0f), wrap(loop) {}
    void Add(size_t i, float v) {
        if (i < s.size())
            s[i] += v;
        else if (wrap && !s.empty())
            s[i % s.size()] += v;
    }
};

size_t At(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate);
}

// A decaying tone with a few harmonics; `bend` glides the pitch by that factor over its life.
void Tone(Buffer& b, float start, float length, float freq, float gain, float decay, float bend = 1.0f,
          float brightness = 0.3f) {
    const size_t n = At(length), s0 = At(start);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float f = freq * std::pow(bend, t / length);
        phase += kTau * f / kSampleRate;
        const float attack = std::min(1.0f, t / 0.004f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        const float env = attack * release * std::exp(-t * decay);
        const float v = std::sin(phase) + brightness * std::sin(2.0f * phase) +
                        brightness * 0.4f * std::sin(3.0f * phase);
        b.Add(s0 + i, v * env * gain);
    }
}

// Noise through a one-pole low-pass whose cut-off moves from `from` to `to` Hz.
void Hiss(Buffer& b, float start, float length, float gain, float decay, float from, float to,
          uint32_t seed) {
    Noise noise(seed);
    const size_t n = At(length), s0 = At(start);
    float y = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float cutoff = from + (to - from) * (t / length);
        const float a = 1.0f - std::exp(-kTau * cutoff / kSampleRate);
        y += a * (noise.Next() - y);
        const float attack = std::min(1.0f, t / 0.003f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        b.Add(s0 + i, y * gain * attack * release * std::exp(-t * decay));
    }
}

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

std::vector<float> Hoof(uint32_t seed, float pitch) {
    Buffer b(0.16f);
    Tone(b, 0.0f, 0.15f, 95.0f * pitch, 0.9f, 38.0f, 0.6f, 0.1f);
    Hiss(b, 0.0f, 0.06f, 0.7f, 60.0f, 2500.0f, 600.0f, seed);
    return b.s;
}

std::vector<float> Jump() {
    Buffer b(0.45f);
    Hiss(b, 0.0f, 0.42f, 0.5f, 4.0f, 500.0f, 3000.0f, 7);
    Tone(b, 0.02f, 0.35f, 330.0f, 0.35f, 5.0f, 1.9f);
    return b.s;
}

std::vector<float> Land() {
    Buffer b(0.4f);
    Tone(b, 0.0f, 0.35f, 70.0f, 1.0f, 14.0f, 0.7f, 0.15f);
    Hiss(b, 0.0f, 0.25f, 0.6f, 16.0f, 1800.0f, 300.0f, 11);
    Hiss(b, 0.07f, 0.12f, 0.3f, 30.0f, 2200.0f, 500.0f, 12);
    return b.s;
}

std::vector<float> BarKnock() {
    Buffer b(0.7f);
    // Wood: an inharmonic pair of modes, then the bar bouncing twice, softer each time.
    const float hits[3][2] = {{0.0f, 1.0f}, {0.22f, 0.55f}, {0.38f, 0.3f}};
    for (const auto& h : hits) {
        Tone(b, h[0], 0.25f, 410.0f, 0.55f * h[1], 22.0f, 0.98f, 0.05f);
        Tone(b, h[0], 0.18f, 1130.0f, 0.3f * h[1], 35.0f, 1.0f, 0.0f);
        Hiss(b, h[0], 0.03f, 0.4f * h[1], 80.0f, 4000.0f, 1500.0f, 21);
    }
    return b.s;
}

std::vector<float> Splash() {
    Buffer b(1.0f);
    Hiss(b, 0.0f, 0.95f, 0.9f, 3.5f, 5000.0f, 700.0f, 31);
    Noise drops(33);
    for (int i = 0; i < 14; ++i) {
        const float when = 0.08f + (drops.Next() + 1.0f) * 0.35f;
        Tone(b, when, 0.07f, 900.0f + (drops.Next() + 1.0f) * 700.0f, 0.12f, 50.0f, 1.6f, 0.0f);
    }
    return b.s;
}

std::vector<float> Coin() {
    Buffer b(0.5f);
    Tone(b, 0.0f, 0.09f, Note(14), 0.45f, 8.0f, 1.0f, 0.5f);
    Tone(b, 0.07f, 0.42f, Note(19), 0.45f, 7.0f, 1.0f, 0.5f);
    return b.s;
}

std::vector<float> Click() {
    Buffer b(0.06f);
    Tone(b, 0.0f, 0.05f, 1800.0f, 0.5f, 90.0f, 0.8f, 0.0f);
    Hiss(b, 0.0f, 0.008f, 0.4f, 200.0f, 8000.0f, 6000.0f, 41);
    return b.s;
}

std::vector<float> Star() {
    Buffer b(0.9f);
    const int notes[] = {15, 19, 22, 27}; // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        Tone(b, 0.07f * i, 0.8f - 0.07f * i, Note(notes[i]), 0.28f, 5.0f, 1.0f, 0.15f);
    Hiss(b, 0.0f, 0.6f, 0.06f, 4.0f, 9000.0f, 12000.0f, 51);
    return b.s;
}

std::vector<float> Cheer() {
    Buffer b(2.2f);
    // A crowd: many voices of band-limited noise, each swelling at its own moment, plus claps.
    Noise r(61);
    for (int v = 0; v < 24; ++v) {
        const float start = (r.Next() + 1.0f) * 0.25f;
        const float length = 1.3f + (r.Next() + 1.0f) * 0.3f;
        const float cutoff = 700.0f + (r.Next() + 1.0f) * 900.0f;
        Hiss(b, start, length, 0.22f, 1.4f, cutoff, cutoff * 0.7f, 100u + static_cast<uint32_t>(v));
        Tone(b, start + 0.05f, length * 0.6f, 220.0f + (r.Next() + 1.0f) * 250.0f, 0.03f, 2.5f, 1.15f, 0.6f);
    }
    for (int c = 0; c < 40; ++c)
        Hiss(b, (r.Next() + 1.0f) * 0.9f, 0.03f, 0.18f, 90.0f, 5000.0f, 2500.0f,
             200u + static_cast<uint32_t>(c));
    return b.s;
}

struct Style {
    float bpm;
    int root;                // semitones from A4 of the key's tonic
    std::vector<int> chords; // scale degrees of the chord roots, one per bar (4 beats)
    std::vector<int> melody; // scale degrees per half beat, -99 = rest
    float brightness;
    bool waves; // soft noise swells under the music
    bool birds; // high chirps
};

int Degree(int root, int degree) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int idx = ((degree % 7) + 7) % 7;
    return root + octave * 12 + major[idx];
}

std::vector<float> Music(const Style& st) {
    const float beat = 60.0f / st.bpm;
    const float length = beat * 4.0f * static_cast<float>(st.chords.size());
    Buffer b(length, true);
    for (size_t bar = 0; bar < st.chords.size(); ++bar) {
        const float t0 = beat * 4.0f * static_cast<float>(bar);
        const int c = st.chords[bar];
        // Bass on beats 1 and 3, a soft chord on every beat.
        for (int k = 0; k < 2; ++k)
            Tone(b, t0 + beat * 2.0f * k, beat * 1.8f, Note(Degree(st.root - 24, c)), 0.3f, 2.0f, 1.0f, 0.2f);
        for (int k = 0; k < 4; ++k)
            for (int voice : {0, 2, 4})
                Tone(b, t0 + beat * k, beat * 0.9f, Note(Degree(st.root - 12, c + voice)), 0.07f, 4.0f, 1.0f,
                     st.brightness);
    }
    const float step = beat * 0.5f;
    for (size_t i = 0; i < st.melody.size(); ++i) {
        if (st.melody[i] == -99) continue;
        Tone(b, step * static_cast<float>(i), step * 1.6f, Note(Degree(st.root, st.melody[i])), 0.17f, 3.0f,
             1.0f, st.brightness);
    }
    if (st.waves)
        for (int w = 0; w < 4; ++w)
            Hiss(b, length * 0.25f * w, length * 0.3f, 0.05f, 0.8f, 500.0f, 1200.0f, 300u + w);
    if (st.birds) {
        Noise r(400);
        for (int k = 0; k < 6; ++k) {
            const float when = (r.Next() + 1.0f) * 0.5f * length;
            Tone(b, when, 0.08f, 3200.0f + r.Next() * 400.0f, 0.05f, 20.0f, 1.4f, 0.0f);
            Tone(b, when + 0.1f, 0.08f, 3500.0f + r.Next() * 400.0f, 0.04f, 20.0f, 0.8f, 0.0f);
        }
    }
    return b.s;
}

const std::map<std::string, std::function<std::vector<float>()>>& Makers() {
    static const std::map<std::string, std::function<std::vector<float>()>> makers = {
        {"hoof_1.wav", [] { return Hoof(1, 1.0f); }},
        {"hoof_2.wav", [] { return Hoof(2, 0.9f); }},
        {"hoof_3.wav", [] { return Hoof(3, 1.1f); }},
        {"hoof_4.wav", [] { return Hoof(4, 0.95f); }},
        {"jump.wav", Jump},
        {"land.wav", Land},
        {"bar_knock.wav", BarKnock},
        {"splash.wav", Splash},
        {"coin.wav", Coin},
        {"click.wav", Click},
        {"star.wav", Star},
        {"cheer.wav", Cheer},
        {"music_meadow.wav",
         [] {
             return Music({112,
                           3,
                           {0, 3, 4, 0},
                           {0, 2, 4, 2, 4, 5, 4, -99, 3, 5, 7, 5, 4, 2,   1, -99,
                            4, 5, 4, 2, 1, 2, 4, -99, 2, 1, 0, 1, 2, -99, 0, -99},
                           0.25f,
                           false,
                           true});
         }},
        {"music_lakeside.wav",
         [] {
             return Music({92,
                           -2,
                           {0, 5, 3, 4},
                           {4, -99, 2, 4, 5, -99, 4, 2, 5, -99, 7, 5, 4, -99, 2,   -99,
                            3, -99, 4, 5, 4, -99, 2, 1, 2, -99, 1, 0, 1, -99, -99, -99},
                           0.1f,
                           true,
                           false});
         }},
        {"music_forest.wav",
         [] {
             return Music({100,
                           -4,
                           {5, 3, 0, 4},
                           {5, 4, 5, 7, 5, -99, 4,  2, 3, 2, 3, 5,   3, -99, 2,   0,
                            0, 2, 4, 2, 0, -99, -1, 0, 1, 2, 1, -99, 4, -99, -99, -99},
                           0.18f,
                           false,
                           true});
         }},
        {"music_beach.wav",
         [] {
             return Music({124,
                           5,
                           {0, 4, 5, 3},
                           {0, -99, 4, 4, 5, 4, 2, -99, 4, -99, 1, 1, 2, 1, 0, -99,
                            5, -99, 2, 2, 4, 2, 0, -99, 3, 4,   5, 4, 3, 2, 1, -99},
                           0.35f,
                           true,
                           false});
         }},
    };
    return makers;
}

} // namespace

const std::vector<SoundInfo>& AllSounds() {
    static const std::vector<SoundInfo> all = [] {
        std::vector<SoundInfo> v;
        for (const auto& [file, make] : Makers())
            v.push_back({file, file.rfind("music_", 0) == 0});
        return v;
    }();
    return all;
}

std::vector<float> Synthesise(const std::string& file) {
    const auto& makers = Makers();
    auto it = makers.find(file);
    if (it == makers.end()) return {};
    std::vector<float> s = it->second();
    // Normalise to a common loudness peak, leaving headroom for the mixer.
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    const float target = file.rfind("music_", 0) == 0 ? 0.5f : 0.8f;
    if (peak > 1e-6f)
        for (float& v : s)
            v *= target / peak;
    return s;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&out](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : samples) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

} // namespace sounds
