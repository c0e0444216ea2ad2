/*
 * Synthesises the game's sound effects and simple music loops from code alone and stores them as
 * WAV files. Recipes add decaying tones and filtered noise into a Buffer, and Makers maps each
 * file name to its recipe. Synthesise looks a name up, runs the recipe and scales the result to a
 * common peak, so gains inside a recipe matter only relative to each other. EncodeWav then turns
 * the samples into 16-bit PCM and WriteFileInPlace puts the bytes on disk. Noise seeds are fixed
 * in the recipes, so a given sound uses the same random values on each run.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace sounds {
namespace {

constexpr float kTau = 6.28318530718f;

// A small fixed generator, so noise is the same on every machine and compiler.
class Noise {
public:
    // A zero state would stay zero through all the shifts and give -1 for ever, so seed 0 is
    // replaced by 1.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
    // Returns a value from -1 to 1; recipes write (Next() + 1) * x to get 0 to 2x. Each draw moves
    // the state on, so adding or reordering draws changes the later ones. Keep to one draw per
    // argument list: C++ does not fix the order in which arguments are evaluated.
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
    // Adds to what is there, so layers mix. Past the end a sample is dropped, or with wrap lands
    // at the start: in an 8 s loop, sound at 8.5 s is heard at 0.5 s. The empty test avoids a
    // modulo by zero.
    void Add(size_t i, float v) {
        if (i < s.size())
            s[i] += v;
        else if (wrap && !s.empty())
            s[i % s.size()] += v;
    }
};

// Seconds to a sample index, rounded down. Negative times become 0, because converting a negative
// float to size_t is undefined.
size_t At(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kSampleRate);
}

// A decaying tone with a few harmonics; `bend` glides the pitch by that factor over its life.
void Tone(Buffer& b, float start, float length, float freq, float gain, float decay, float bend = 1.0f,
          float brightness = 0.3f) {
    // The pitch at time t is freq * bend^(t / length): 95 Hz with bend 0.6 ends near 57 Hz. Phase
    // is summed sample by sample, since computing it as frequency times time would distort a
    // gliding pitch. A length of zero runs no steps, so the divisions by length are never reached.
    const size_t n = At(length), s0 = At(start);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float f = freq * std::pow(bend, t / length);
        phase += kTau * f / kSampleRate;
        // Ramps of 4 ms in and 10 ms out bring the tone to zero at both ends, which prevents
        // clicks.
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
    // Each call starts its own generator, so equal seeds repeat the same noise. Layers that
    // overlap need different seeds, or they add up as one louder sound instead of a denser one.
    Noise noise(seed);
    const size_t n = At(length), s0 = At(start);
    float y = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float cutoff = from + (to - from) * (t / length);
        // The one-pole coefficient lies between 0 and 1 for a positive cut-off: the higher the
        // cut-off, the closer y follows the raw noise. It is worked out per sample because the
        // cut-off moves in a straight line over the length.
        const float a = 1.0f - std::exp(-kTau * cutoff / kSampleRate);
        y += a * (noise.Next() - y);
        const float attack = std::min(1.0f, t / 0.003f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        b.Add(s0 + i, y * gain * attack * release * std::exp(-t * decay));
    }
}

// Equal temperament: 12 gives 880 Hz and -9 gives about 261.6 Hz, middle C.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// The pitch factor moves only the thump; the seed alone varies the noise between the hoof sounds.
std::vector<float> Hoof(uint32_t seed, float pitch) {
    Buffer b(0.16f);
    Tone(b, 0.0f, 0.15f, 95.0f * pitch, 0.9f, 38.0f, 0.6f, 0.1f);
    Hiss(b, 0.0f, 0.06f, 0.7f, 60.0f, 2500.0f, 600.0f, seed);
    return b.s;
}

// Noise opening from 500 to 3000 Hz and a tone gliding from 330 to 627 Hz rise together, which
// gives the upward sweep.
std::vector<float> Jump() {
    Buffer b(0.45f);
    Hiss(b, 0.0f, 0.42f, 0.5f, 4.0f, 500.0f, 3000.0f, 7);
    Tone(b, 0.02f, 0.35f, 330.0f, 0.35f, 5.0f, 1.9f);
    return b.s;
}

// The second, quieter hiss starts 0.07 s later and acts as debris after the thud.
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
    // Each row holds a start time and a loudness that scales all three layers. The last hit ends
    // at 0.63 s, inside the 0.7 s buffer.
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
    // Fourteen drops start between 0.08 and 0.78 s at 900 to 2300 Hz. The latest ends at 0.85 s,
    // so none is cut off. The bend of 1.6 makes each one rise like a bubble.
    Noise drops(33);
    for (int i = 0; i < 14; ++i) {
        const float when = 0.08f + (drops.Next() + 1.0f) * 0.35f;
        Tone(b, when, 0.07f, 900.0f + (drops.Next() + 1.0f) * 700.0f, 0.12f, 50.0f, 1.6f, 0.0f);
    }
    return b.s;
}

// Two notes five semitones apart; the second enters 0.02 s before the first has ended.
std::vector<float> Coin() {
    Buffer b(0.5f);
    Tone(b, 0.0f, 0.09f, Note(14), 0.45f, 8.0f, 1.0f, 0.5f);
    Tone(b, 0.07f, 0.42f, Note(19), 0.45f, 7.0f, 1.0f, 0.5f);
    return b.s;
}

// The 8 ms hiss is shorter than the 10 ms release ramp, so it never reaches its full gain.
std::vector<float> Click() {
    Buffer b(0.06f);
    Tone(b, 0.0f, 0.05f, 1800.0f, 0.5f, 90.0f, 0.8f, 0.0f);
    Hiss(b, 0.0f, 0.008f, 0.4f, 200.0f, 8000.0f, 6000.0f, 41);
    return b.s;
}

// Each note starts 0.07 s after the one before and is shorter by as much, so all four end together
// at 0.8 s.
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
    // Voices start within the first half second and last 1.3 to 1.9 s. Seeds 100 to 123 serve the
    // voices and 200 to 239 the claps, so no two layers share their noise.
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

// A loop for Music below. Its tonic counts from A4, not in MIDI keys, and it names no instruments,
// since the parts are built from Tone.
struct Style {
    float bpm;
    int root;                // semitones from A4 of the key's tonic
    std::vector<int> chords; // scale degrees of the chord roots, one per bar (4 beats)
    std::vector<int> melody; // scale degrees per half beat, -99 = rest
    float brightness;
    bool waves; // soft noise swells under the music
    bool birds; // high chirps
};

// Turns a major-scale degree into semitones from A4, rounding the octave down so that negative
// degrees work. Degree 7 is root + 12; degree -1 is octave -1 with index 6, root - 1.
int Degree(int root, int degree) {
    static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int idx = ((degree % 7) + 7) % 7;
    return root + octave * 12 + major[idx];
}

// The chord count sets the length: four bars at 100 bpm give 4 * 4 * 0.6 = 9.6 s. The buffer
// wraps, so notes and noise that run past the end are folded onto the start and the loop closes
// without a gap.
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
    // Half a beat per entry, so eight entries fill a bar. Notes last 1.6 steps and overlap the
    // next one; a rest leaves its step empty but still takes up time.
    const float step = beat * 0.5f;
    for (size_t i = 0; i < st.melody.size(); ++i) {
        if (st.melody[i] == -99) continue;
        Tone(b, step * static_cast<float>(i), step * 1.6f, Note(Degree(st.root, st.melody[i])), 0.17f, 3.0f,
             1.0f, st.brightness);
    }
    // Four swells start a quarter of the loop apart and last 0.3 of it, so each overlaps the next
    // and the fourth wraps into the first.
    if (st.waves)
        for (int w = 0; w < 4; ++w)
            Hiss(b, length * 0.25f * w, length * 0.3f, 0.05f, 0.8f, 500.0f, 1200.0f, 300u + w);
    // Six calls at random moments, each a rising chirp answered 0.1 s later by a falling one. A
    // call near the end wraps round.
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

// A horse's nicker: a low voice pulsing a dozen times a second, falling in pitch, over breath.
void Nicker(Buffer& b, float start, float length, float pitch, float gain, uint32_t seed) {
    // The pitch falls in a straight line to 65 percent of its start, so 260 Hz ends near 169 Hz.
    // Phase is summed, as in Tone, to keep the glide smooth.
    const size_t n = At(length), s0 = At(start);
    float phase = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float f = pitch * (1.0f - 0.35f * t / length);
        phase += kTau * f / kSampleRate;
        // Swings between 0 and 1 eleven times a second, so the voice goes silent between pulses.
        const float pulse = 0.5f + 0.5f * std::sin(kTau * 11.0f * t);
        const float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (length - t) / 0.08f);
        const float v = std::sin(phase) + 0.5f * std::sin(2.0f * phase) + 0.25f * std::sin(3.0f * phase);
        b.Add(s0 + i, v * pulse * env * gain);
    }
    Hiss(b, start, length, gain * 0.35f, 1.5f, 1200.0f, 600.0f, seed);
}

// Short bright notes one after another (degrees of a major scale from A4).
void Arpeggio(Buffer& b, float start, float step, const std::vector<int>& notes, float gain,
              float brightness) {
    // The numbers go straight to Note as semitones from A4. Each note rings for 0.5 s whatever the
    // step, so shorter steps make them overlap. The caller's buffer decides whether a tail past
    // its end is dropped or wrapped.
    for (size_t i = 0; i < notes.size(); ++i)
        Tone(b, start + step * static_cast<float>(i), 0.5f, Note(notes[i]), gain, 6.0f, 1.0f, brightness);
}

// Eighteen pings whose pitch follows their time: early ones lie near low, late ones near high,
// give or take 300 Hz. Giving a low above high makes the sparkle fall, as freeze.wav does. Starts
// stop 0.15 s before the end to leave room for a 0.12 s ping.
std::vector<float> Sparkle(float seconds, float low, float high, uint32_t seed, float gain = 0.15f) {
    Buffer b(seconds);
    Noise r(seed);
    for (int k = 0; k < 18; ++k) {
        const float when = (r.Next() + 1.0f) * 0.5f * (seconds - 0.15f);
        const float f = low + (high - low) * (when / seconds) + r.Next() * 300.0f;
        Tone(b, when, 0.12f, f, gain, 25.0f, 1.0f, 0.0f);
    }
    return b.s;
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, float offset = 0.0f) {
    const size_t o = At(offset);
    if (a.size() < b.size() + o) a.resize(b.size() + o, 0.0f);
    for (size_t i = 0; i < b.size(); ++i)
        a[o + i] += b[i];
    return a;
}

// As in Hoof, the pitch factor touches only the thump and the seed varies the noise.
std::vector<float> HoofOn(uint32_t seed, float pitch, bool sand) {
    Buffer b(0.18f);
    if (sand) {
        // Sand: a dull thud and a long grainy scatter.
        Tone(b, 0.0f, 0.12f, 80.0f * pitch, 0.7f, 45.0f, 0.6f, 0.05f);
        Hiss(b, 0.0f, 0.16f, 0.8f, 22.0f, 3500.0f, 900.0f, seed);
    } else {
        // Grass: a soft thump and a short swish of blades.
        Tone(b, 0.0f, 0.14f, 90.0f * pitch, 0.8f, 40.0f, 0.65f, 0.05f);
        Hiss(b, 0.005f, 0.08f, 0.35f, 45.0f, 1500.0f, 500.0f, seed);
    }
    return b.s;
}

// The buffer has exactly the given length and does not wrap, so ringing beyond it is cut.
std::vector<float> Chime(const std::vector<int>& notes, float step, float seconds, float brightness = 0.2f) {
    Buffer b(seconds);
    Arpeggio(b, 0.0f, step, notes, 0.3f, brightness);
    return b.s;
}

std::vector<float> Beep(float freq, float seconds, float gain = 0.5f) {
    Buffer b(seconds + 0.02f);
    Tone(b, 0.0f, seconds, freq, gain, 3.0f, 1.0f, 0.4f);
    return b.s;
}

// Bites come 0.23 to 0.33 s apart. That step is positive for any draw, so the loop ends, and it is
// wide enough that the seed taken from the time differs from bite to bite.
std::vector<float> Munch(float seconds, bool loop, uint32_t seed) {
    Buffer b(seconds, loop);
    Noise r(seed);
    for (float t = 0.05f; t < seconds - 0.05f; t += 0.28f + 0.05f * r.Next()) {
        Hiss(b, t, 0.09f, 0.7f, 25.0f, 2600.0f, 900.0f, seed + static_cast<uint32_t>(t * 100));
        Tone(b, t, 0.08f, 140.0f, 0.3f, 40.0f, 0.8f, 0.1f);
    }
    return b.s;
}

// Strokes of 0.35 s every 0.45 s leave a short pause between them. The seed comes from the
// stroke's time, so strokes do not repeat the same noise.
std::vector<float> Brush(float seconds, bool loop, uint32_t seed) {
    Buffer b(seconds, loop);
    for (float t = 0.0f; t < seconds - 0.1f; t += 0.45f)
        Hiss(b, t, 0.35f, 0.6f, 3.0f, 2500.0f, 5000.0f, seed + static_cast<uint32_t>(t * 10));
    return b.s;
}

// Thirty voices start anywhere in the sound and last 1 to 2.6 s. With loop set, late voices carry
// on over the start; without it they are cut at the end.
std::vector<float> Crowd(float seconds, bool loop, uint32_t seed, float gain) {
    Buffer b(seconds, loop);
    Noise r(seed);
    for (int v = 0; v < 30; ++v) {
        const float start = (r.Next() + 1.0f) * 0.5f * seconds;
        const float length = 1.0f + (r.Next() + 1.0f) * 0.8f;
        const float cutoff = 500.0f + (r.Next() + 1.0f) * 500.0f;
        Hiss(b, start, length, gain, 0.6f, cutoff, cutoff * 0.8f, seed + 10u + static_cast<uint32_t>(v));
    }
    return b.s;
}

// Wraps, since it serves as a background loop. Wind swells last 0.4 of the length and start every
// quarter, so they overlap all the way round. Each bird call is three chirps, 200 Hz higher each
// time.
std::vector<float> Birds(float seconds, uint32_t seed) {
    Buffer b(seconds, true);
    // Wind: slow swells of low noise under the birds.
    for (int w = 0; w < 4; ++w)
        Hiss(b, seconds * 0.25f * w, seconds * 0.4f, 0.12f, 0.4f, 300.0f, 700.0f,
             seed + static_cast<uint32_t>(w));
    Noise r(seed + 50);
    for (int k = 0; k < 10; ++k) {
        const float when = (r.Next() + 1.0f) * 0.5f * seconds;
        const float f = 2800.0f + r.Next() * 600.0f;
        for (int c = 0; c < 3; ++c)
            Tone(b, when + 0.09f * c, 0.07f, f + 200.0f * c, 0.08f, 25.0f, 1.3f, 0.0f);
    }
    return b.s;
}

// Five notes of an A major chord enter a fifth of the loop apart and last three fifths, so several
// sound at once. The last two run past the end and wrap.
std::vector<float> Shimmer(float seconds, uint32_t seed) {
    Buffer b(seconds, true);
    const int notes[] = {12, 16, 19, 24, 28};
    for (int k = 0; k < 5; ++k)
        Tone(b, seconds * 0.2f * k, seconds * 0.6f, Note(notes[k]), 0.08f, 0.8f, 1.0f, 0.05f);
    auto sparkle = Sparkle(seconds, 2500.0f, 4000.0f, seed, 0.05f);
    for (size_t i = 0; i < sparkle.size(); ++i)
        b.Add(i, sparkle[i]);
    return b.s;
}

// A breath of 1.2 s starts every 1.6 s. Lengths that are multiples of 1.6 keep the rhythm even
// across the seam: 4.8 s gives breaths at 0, 1.6 and 3.2.
std::vector<float> Breath(float seconds, bool content, uint32_t seed) {
    Buffer b(seconds, true);
    // Slow breathing, and now and then a pleased snort or a soft nicker.
    for (float t = 0.0f; t < seconds; t += 1.6f)
        Hiss(b, t, 1.2f, 0.25f, 1.5f, 600.0f, 1100.0f, seed + static_cast<uint32_t>(t * 10));
    if (content)
        Nicker(b, seconds * 0.4f, 0.6f, 210.0f, 0.25f, seed + 7);
    else
        Hiss(b, seconds * 0.5f, 0.25f, 0.6f, 8.0f, 2500.0f, 800.0f, seed + 9);
    return b.s;
}

// The one table of sounds; a new one needs only an entry here. Functions are stored, not samples,
// so building the table synthesises nothing. The map keeps names sorted, which fixes the order of
// AllSounds.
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

        // Hoof beats by ground, picked by the horse's foot effects.
        {"hoof_sand_1.wav", [] { return HoofOn(71, 1.0f, true); }},
        {"hoof_sand_2.wav", [] { return HoofOn(72, 0.92f, true); }},
        {"hoof_sand_3.wav", [] { return HoofOn(73, 1.08f, true); }},
        {"hoof_sand_4.wav", [] { return HoofOn(74, 0.97f, true); }},
        {"hoof_grass_1.wav", [] { return HoofOn(81, 1.0f, false); }},
        {"hoof_grass_2.wav", [] { return HoofOn(82, 0.9f, false); }},
        {"hoof_grass_3.wav", [] { return HoofOn(83, 1.1f, false); }},
        {"hoof_grass_4.wav", [] { return HoofOn(84, 0.95f, false); }},
        // The effects of the sound table, one per sound id.
        {"coin_spawn.wav",
         [] {
             return Mix(Chime({19, 23, 26}, 0.05f, 0.5f, 0.5f), Sparkle(0.5f, 3000, 5000, 91));
         }},
        {"diamond.wav",
         [] {
             return Mix(Chime({26, 31, 38}, 0.06f, 0.8f, 0.1f), Sparkle(0.8f, 4000, 6000, 92));
         }},
        {"diamond_spawn.wav", [] { return Sparkle(0.7f, 2500, 6000, 93, 0.2f); }},
        {"buy.wav",
         [] {
             // The chime enters 0.1 s into the coin sound and lasts 0.9 s, so the result is 1 s
             // long.
             return Mix(Coin(), Chime({15, 19, 22, 27}, 0.08f, 0.9f, 0.3f), 0.1f);
         }},
        {"music_selection.wav",
         [] {
             return Chime({10, 14, 17, 22}, 0.09f, 0.9f, 0.15f);
         }},
        {"atmo_parcour.wav", [] { return Crowd(2.0f, false, 95, 0.15f); }},
        {"atmo_editor.wav",
         [] {
             Buffer b(1.2f);
             // Three knocks 0.3 s apart, each 40 Hz lower: 620, 580, 540.
             for (int k = 0; k < 3; ++k)
                 Tone(b, 0.3f * k, 0.15f, 620.0f - 40.0f * k, 0.5f, 30.0f, 0.95f, 0.05f);
             return b.s;
         }},
        {"deco_applied.wav",
         [] {
             return Mix(Sparkle(0.6f, 2000, 5000, 96, 0.2f), Chime({14, 21}, 0.1f, 0.6f));
         }},
        {"horse_preview.wav",
         [] {
             Buffer b(0.9f);
             Nicker(b, 0.0f, 0.85f, 260.0f, 0.6f, 97);
             return b.s;
         }},
        {"horse_deco_applied.wav",
         [] {
             Buffer b(1.0f);
             Nicker(b, 0.15f, 0.8f, 280.0f, 0.5f, 98);
             // The nicker starts at 0.15 s, so the sparkle is heard first.
             return Mix(b.s, Sparkle(0.6f, 2500, 5000, 99, 0.15f));
         }},
        {"horse_scratch.wav",
         [] {
             Buffer b(0.8f);
             for (int k = 0; k < 4; ++k)
                 Hiss(b, 0.18f * k, 0.14f, 0.7f, 10.0f, 3000.0f, 1500.0f, 101u + static_cast<uint32_t>(k));
             return b.s;
         }},
        {"wheel_start.wav",
         [] {
             Buffer b(0.7f);
             // Noise cut-off and tone both climb, the tone by an octave from 220 to 440 Hz, to
             // suggest gathering speed.
             Hiss(b, 0.0f, 0.65f, 0.6f, 2.0f, 400.0f, 4000.0f, 102);
             Tone(b, 0.0f, 0.6f, 220.0f, 0.3f, 2.0f, 2.0f, 0.3f);
             return b.s;
         }},
        {"wheel_stop.wav",
         [] {
             Buffer b(0.5f);
             Tone(b, 0.0f, 0.4f, 150.0f, 0.8f, 12.0f, 0.8f, 0.2f);
             Hiss(b, 0.0f, 0.05f, 0.5f, 60.0f, 3000.0f, 1000.0f, 103);
             return b.s;
         }},
        {"wheel_jackpot.wav",
         [] {
             // The cheer joins at 0.3 s and outlasts the chime, so the whole runs 2.5 s.
             return Mix(Chime({3, 7, 10, 15, 19, 22, 27}, 0.09f, 1.6f, 0.5f), Cheer(), 0.3f);
         }},
        {"wheel_collect.wav", [] { return Mix(Coin(), Mix(Coin(), Coin(), 0.12f), 0.12f); }},
        {"bad.wav", [] { return Mix(Beep(Note(-5), 0.22f, 0.5f), Beep(Note(-9), 0.4f, 0.5f), 0.22f); }},
        {"booster_added.wav",
         [] {
             Buffer b(0.6f);
             Hiss(b, 0.0f, 0.04f, 0.6f, 80.0f, 5000.0f, 2000.0f, 104);
             // Bend 2 raises the note by an octave, right after the short click.
             Tone(b, 0.02f, 0.5f, Note(7), 0.4f, 5.0f, 2.0f, 0.3f);
             return b.s;
         }},
        {"horse_eat.wav", [] { return Munch(1.2f, false, 105); }},
        {"horse_stroke.wav",
         [] {
             Buffer b(1.0f);
             Hiss(b, 0.0f, 0.8f, 0.4f, 2.5f, 800.0f, 1600.0f, 106);
             Nicker(b, 0.35f, 0.6f, 200.0f, 0.3f, 107);
             return b.s;
         }},
        {"horse_brush.wav", [] { return Brush(1.0f, false, 108); }},
        {"horse_brush_end.wav",
         [] {
             Buffer b(0.5f);
             Hiss(b, 0.0f, 0.35f, 0.9f, 8.0f, 2500.0f, 600.0f, 109);
             Tone(b, 0.0f, 0.3f, 110.0f, 0.3f, 10.0f, 0.7f, 0.3f);
             return b.s;
         }},
        {"riding_start.wav",
         [] {
             Buffer b(1.4f);
             // A small fanfare: three short calls and a held note, brass-bright.
             const int notes[4] = {-2, -2, 2, 5};
             // Each call ends 0.02 s before the next begins, which keeps the two equal notes at
             // the start apart.
             const float when[4] = {0.0f, 0.18f, 0.36f, 0.6f};
             const float len[4] = {0.16f, 0.16f, 0.22f, 0.75f};
             for (int k = 0; k < 4; ++k)
                 Tone(b, when[k], len[k], Note(notes[k]), 0.4f, 1.5f, 1.0f, 0.9f);
             return b.s;
         }},
        {"countdown.wav", [] { return Beep(Note(3), 0.18f); }},
        {"error.wav",
         [] {
             Buffer b(0.45f);
             Tone(b, 0.0f, 0.4f, 180.0f, 0.5f, 5.0f, 0.85f, 0.9f);
             return b.s;
         }},
        {"error_overtime.wav",
         [] {
             Buffer b(0.9f);
             // Beeps of 0.22 s every 0.28 s leave 0.06 s of silence between them.
             for (int k = 0; k < 3; ++k)
                 Tone(b, 0.28f * k, 0.22f, 240.0f, 0.45f, 2.0f, 1.0f, 1.0f);
             return b.s;
         }},
        {"crowd_oh.wav",
         [] {
             Buffer b(1.4f);
             Noise r(110);
             // Sixteen voices start within 0.16 s of each other, so they are heard as one. Their
             // closing filter and the falling tone below shape the sigh.
             for (int v = 0; v < 16; ++v)
                 Hiss(b, (r.Next() + 1.0f) * 0.08f, 1.1f, 0.25f, 2.0f, 1100.0f, 400.0f,
                      111u + static_cast<uint32_t>(v));
             Tone(b, 0.05f, 1.0f, 330.0f, 0.05f, 2.0f, 0.7f, 0.8f);
             return b.s;
         }},
        {"loot_spawn.wav", [] { return Mix(Beep(Note(-2), 0.1f, 0.4f), Sparkle(0.5f, 2000, 4500, 112)); }},
        {"loot_open.wav",
         [] {
             Buffer b(0.5f);
             Tone(b, 0.0f, 0.45f, 120.0f, 0.3f, 4.0f, 1.5f, 0.9f);
             // The chime begins while the creak still sounds and stretches the result to 1.35 s.
             return Mix(b.s, Chime({15, 19, 22, 27, 31}, 0.07f, 1.0f, 0.3f), 0.35f);
         }},
        {"star_1.wav",
         [] {
             return Chime({15, 22}, 0.07f, 0.8f, 0.15f);
         }},
        {"star_2.wav",
         [] {
             return Chime({15, 19, 22}, 0.07f, 0.9f, 0.15f);
         }},
        {"star_3.wav",
         [] {
             return Mix(Chime({15, 19, 22, 27}, 0.07f, 1.0f, 0.15f), Sparkle(0.9f, 4000, 7000, 113));
         }},
        {"cheer_2.wav", [] { return Mix(Crowd(2.0f, false, 114, 0.3f), Cheer(), 0.1f); }},
        {"cheer_fantasy.wav",
         [] {
             // The chime ends at 1.6 s, inside the cheer, so the length stays 2.2 s.
             return Mix(Cheer(), Chime({22, 26, 29, 34, 38}, 0.12f, 1.4f, 0.05f), 0.2f);
         }},
        {"booster_shield.wav",
         [] {
             Buffer b(0.8f);
             Hiss(b, 0.0f, 0.3f, 0.5f, 6.0f, 800.0f, 3000.0f, 115);
             Tone(b, 0.2f, 0.55f, Note(10), 0.35f, 5.0f, 1.0f, 0.1f);
             return b.s;
         }},
        {"booster_break.wav",
         [] {
             Buffer b(0.7f);
             Hiss(b, 0.0f, 0.5f, 0.8f, 8.0f, 7000.0f, 2000.0f, 116);
             Noise r(117);
             for (int k = 0; k < 8; ++k)
                 Tone(b, 0.02f + 0.05f * k, 0.08f, 2500.0f + r.Next() * 800.0f, 0.12f, 30.0f, 1.0f, 0.0f);
             return b.s;
         }},
        {"freeze.wav", [] { return Mix(Sparkle(0.9f, 6000, 2500, 118, 0.2f), Beep(Note(19), 0.8f, 0.15f)); }},
        {"tick_1.wav", [] { return Beep(1500.0f, 0.04f, 0.5f); }},
        {"tick_2.wav", [] { return Beep(1700.0f, 0.04f, 0.5f); }},
        {"tick_3.wav", [] { return Beep(1900.0f, 0.04f, 0.55f); }},
        {"tick_4.wav", [] { return Beep(2200.0f, 0.05f, 0.6f); }},
        {"ice_crush.wav",
         [] {
             Buffer b(0.8f);
             // Bursts of 0.3 s start every 0.06 s and so pile up; separate seeds keep their grains
             // distinct.
             for (int k = 0; k < 5; ++k)
                 Hiss(b, 0.06f * k, 0.3f, 0.6f, 10.0f, 6000.0f, 1500.0f, 119u + static_cast<uint32_t>(k));
             return b.s;
         }},
        // Loops of the loop player: atmospheres and the horse's reactions in the care station.
        {"loop_horseTreat.wav", [] { return Munch(2.4f, true, 120); }},
        {"loop_horseBrushReaction.wav", [] { return Breath(4.8f, false, 121); }},
        {"loop_horseStrokeReaction.wav", [] { return Breath(4.8f, true, 122); }},
        {"loop_atmoPaddock.wav", [] { return Birds(8.0f, 123); }},
        {"loop_atmoParcour.wav", [] { return Crowd(6.0f, true, 124, 0.12f); }},
        {"loop_atmoFantasy.wav", [] { return Shimmer(8.0f, 125); }},
        {"music_meadow.wav",
         [] {
             // Root 3 is C5. The 32 melody entries are 16 beats, the same as four bars of chords,
             // so tune and harmony end together after about 8.6 s.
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
             // Opening on degree 5 starts the loop on the scale's minor sixth chord instead of on
             // the tonic.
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

// Lists the sounds without synthesising them. The flag is true for names that start with "music_"
// or "loop_"; rfind with position 0 tests only the start of the name.
const std::vector<SoundInfo>& AllSounds() {
    static const std::vector<SoundInfo> all = [] {
        std::vector<SoundInfo> v;
        for (const auto& [file, make] : Makers())
            v.push_back({file, file.rfind("music_", 0) == 0 || file.rfind("loop_", 0) == 0});
        return v;
    }();
    return all;
}

// An unknown name gives an empty vector. Nothing is cached, so each call runs the recipe again.
std::vector<float> Synthesise(const std::string& file) {
    const auto& makers = Makers();
    auto it = makers.find(file);
    if (it == makers.end()) return {};
    std::vector<float> s = it->second();
    // Normalise to a common loudness peak, leaving headroom for the mixer.
    float peak = 0.0f;
    // One factor scales the whole sound, so its inner balance stays: an effect that peaks at 1.6
    // is halved to reach 0.8. Silence is left alone to avoid dividing by zero.
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    const bool loop = file.rfind("music_", 0) == 0 || file.rfind("loop_", 0) == 0;
    const float target = loop ? 0.5f : 0.8f;
    if (peak > 1e-6f)
        for (float& v : s)
            v *= target / peak;
    return s;
}

// Writes the plain 44-byte header followed by the samples. Numbers go out byte by byte, low byte
// first as WAV requires, so the host's byte order does not matter. The check command of
// hoofline-music relies on this exact layout.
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
    // The size of all that follows this field: 36 more header bytes and the data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kSampleRate);
    // Bytes per second, bytes per frame and bits per sample all follow from 16-bit mono and have
    // to change together.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float v : samples) {
        // Clamping first keeps the value inside int16_t. 0.5 becomes 16384 and is stored as 0x00
        // 0x40; -1.0 becomes -32767, so both signs have the same range.
        const float c = std::clamp(v, -1.0f, 1.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

// Writes to a ".tmp" file beside the target and then renames it, so a failed write leaves the old
// target untouched. Being in the same folder keeps the rename within one file system. The tool
// name only prefixes the error messages.
bool WriteFileInPlace(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                      const char* tool) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open as well, because writing to an unopened stream leaves it in a
        // failed state.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, temp.string().c_str());
            return false;
        }
    }
    // The stream was closed at the end of the block above, so its buffer is flushed before the
    // rename; Windows may also refuse to rename an open file.
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, target.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace sounds
