#pragma once
// The game's music as notes: short pieces (the main theme, the paddock's tune, one tune per
// location and the fantasy world's) written as a melody over a chord progression and arranged
// for a few General MIDI instruments. Each piece is a pure function of its data, so a build
// always plays the same notes.
#include <string>
#include <vector>

namespace music {

struct NoteEvent {
    float beat = 0.0f;   // start, in beats from the piece's start
    float length = 1.0f; // beats
    int channel = 0;     // 9 is the drum kit
    int key = 60;        // MIDI note number
    int velocity = 90;
};

struct Piece {
    std::string file; // "music_mainTheme.wav"
    float bpm = 100.0f;
    int bars = 8;
    std::vector<std::pair<int, int>> programs; // (channel, General MIDI program)
    std::vector<NoteEvent> notes;

    float seconds() const { return static_cast<float>(bars) * 4.0f * 60.0f / bpm; }
};

// Every piece the game ships, in a fixed order.
const std::vector<Piece>& AllPieces();

} // namespace music
