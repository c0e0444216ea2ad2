/*
 * Turns a piece's notes into a loop of mono samples. Render loads the soundfont, sets the
 * channels' instruments, and makes an on and an off Event of each note, placed by sample number.
 * The sorted events are sent to the synth between blocks of audio, so the order of the list
 * decides what is heard. What still sounds after the last bar is rendered into a three-second tail
 * and added onto the start.
 */
#include "MidiRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace music {
namespace {

// Lower levels are more severe, so this lets panics and errors through.
void QuietLog(int level, const char* message, void*) {
    // FluidSynth's informational chatter would bury the build's output; real errors still show.
    if (level <= FLUID_ERR) std::fprintf(stderr, "fluidsynth: %s\n", message);
}

struct Event {
    size_t sample;
    bool on;
    int channel;
    int key;
    int velocity;
};

} // namespace

std::vector<float> Render(const Piece& piece, const std::string& soundfont, int sampleRate) {
    // Set before the first FluidSynth object is made, so messages from its creation are filtered
    // too.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, QuietLog, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> out;
    if (fluid_synth_sfload(synth, soundfont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "hoofline-music: cannot load the soundfont %s\n", soundfont.c_str());
        // The synth uses the settings, so it is deleted before them.
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return out;
    }
    for (const auto& [channel, program] : piece.programs)
        fluid_synth_program_change(synth, channel, program);

    // At 120 bpm and 44100 Hz a beat is 60 / 120 * 44100 = 22050 samples.
    const double samplesPerBeat = 60.0 / piece.bpm * sampleRate;
    std::vector<Event> events;
    for (const NoteEvent& n : piece.notes) {
        const auto on = static_cast<size_t>(std::llround(n.beat * samplesPerBeat));
        const auto off = static_cast<size_t>(std::llround((n.beat + n.length) * samplesPerBeat));
        events.push_back({on, true, n.channel, std::clamp(n.key, 0, 127), std::clamp(n.velocity, 1, 127)});
        events.push_back({off, false, n.channel, std::clamp(n.key, 0, 127), 0});
    }
    // Offs before ons at the same sample, so a repeated note is struck again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on);
    });

    const auto length = static_cast<size_t>(std::llround(piece.bars * 4.0 * samplesPerBeat));
    const size_t tail = static_cast<size_t>(sampleRate) * 3; // reverb and releases ring on
    std::vector<float> left(length + tail), right(length + tail);
    size_t at = 0;
    size_t next = 0;
    while (at < left.size()) {
        while (next < events.size() && events[next].sample <= at) {
            const Event& e = events[next++];
            if (e.on)
                fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth, e.channel, e.key);
        }
        size_t until = left.size();
        // The block stops where the next event is due, so notes begin on their exact sample and
        // not at a block edge.
        if (next < events.size()) until = std::min(until, std::max(events[next].sample, at + 1));
        const auto block = static_cast<int>(std::min<size_t>(until - at, 4096));
        fluid_synth_write_float(synth, block, left.data() + at, 0, 1, right.data() + at, 0, 1);
        at += static_cast<size_t>(block);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    out.assign(length, 0.0f);
    // With a length of 100000, sample 100005 is added to sample 5. Left and right are averaged
    // into one channel.
    for (size_t i = 0; i < left.size(); ++i)
        out[i % length] += 0.5f * (left[i] + right[i]);
    return out;
}

} // namespace music
