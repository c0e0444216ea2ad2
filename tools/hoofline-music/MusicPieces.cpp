/*
 * Holds the game's tunes as compact tables and turns them into timed MIDI notes. Each tune is a
 * Style: a tempo, a key, one chord root per bar and a melody written as text. On its first call
 * AllPieces strips the bar marks from each melody and passes the style to Arrange, which writes
 * the melody first and then adds chords, bass, pad and drums bar by bar, using KeyOf to turn scale
 * degrees into MIDI keys. The finished list is kept, so later calls only hand back a reference.
 */
#include "MusicPieces.h"

#include <sstream>

namespace music {
namespace {

// Pentatonic has five steps to the octave and the others seven, so one degree number covers
// different distances: degree 5 is a full octave in pentatonic but nine semitones in major.
enum class Scale { major, minor, pentatonic, eastern };

// Semitones of each scale step above the tonic.
const std::vector<int>& Steps(Scale scale) {
    static const std::vector<int> major{0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> minor{0, 2, 3, 5, 7, 8, 10};
    static const std::vector<int> pentatonic{0, 2, 4, 7, 9};
    // A scale with the wide step between its second and third notes: the sound of a bazaar.
    static const std::vector<int> eastern{0, 1, 4, 5, 7, 8, 10};
    switch (scale) {
    case Scale::minor:
        return minor;
    case Scale::pentatonic:
        return pentatonic;
    case Scale::eastern:
        return eastern;
    default:
        return major;
    }
}

// Degrees may run past either end of the scale. The octave is rounded down, not toward zero, and
// the index is brought back into 0 to n - 1. In major, degree -1 gives octave -1 and index 6, that
// is tonic - 12 + 11, one semitone under the tonic. In pentatonic, degree 6 gives octave 1 and
// index 1, tonic + 14.
int KeyOf(int tonic, Scale scale, int degree) {
    const auto& steps = Steps(scale);
    const int n = static_cast<int>(steps.size());
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    const int index = ((degree % n) + n) % n;
    return tonic + octave * 12 + steps[static_cast<size_t>(index)];
}

// How Arrange spreads each bar's triad over channel 1. Each pattern fills four beats, the waltz
// included.
enum class Accompaniment { arpeggio, block, offbeat, waltz };
enum class Drums { none, soft, pop };

// One tune in its compact form. Styles fills it by position, so the order of the fields matters,
// and an entry that stops after the drums takes the default velocity.
struct Style {
    std::string file;
    float bpm;
    int tonic; // MIDI note of the melody's tonic
    Scale scale;
    std::vector<int> chords; // the chord's root as a scale degree, one per bar
    std::string melody;      // one token per eighth: a degree, "-" holds, "." rests
    int melodyProgram;
    int chordProgram;
    int bassProgram;
    int padProgram; // -1: none
    Accompaniment accompaniment;
    Drums drums;
    int melodyVelocity = 92;
};

// A melody token lasts half a beat and a chord four beats, so eight tokens go with each chord. The
// length of the piece comes from the chord count alone. Notes are appended part by part, not
// sorted by start time: the whole melody precedes the first chord.
Piece Arrange(const Style& s) {
    Piece p;
    p.file = s.file;
    p.bpm = s.bpm;
    p.bars = static_cast<int>(s.chords.size());
    // Channels are fixed by part: 0 melody, 1 chords, 2 bass, 3 pad. Drums go to channel 9 and get
    // no program here.
    p.programs = {{0, s.melodyProgram}, {1, s.chordProgram}, {2, s.bassProgram}};
    if (s.padProgram >= 0) p.programs.push_back({3, s.padProgram});

    // Melody: a held token lengthens the note before it.
    std::istringstream tokens(s.melody);
    std::string token;
    float beat = 0.0f;
    NoteEvent* last = nullptr;
    while (tokens >> token) {
        // After a rest there is no note to lengthen, so a hold then only lets time pass. In "4 - -
        // ." the note lasts 1.5 beats: its own half and two more.
        if (token == "-") {
            if (last) last->length += 0.5f;
        } else if (token == ".") {
            last = nullptr;
        } else {
            // std::stoi throws on a token that does not start with a number, so bar marks have to
            // be gone by now. The push may move the vector's storage, which is why the pointer is
            // taken afresh from the new last element.
            p.notes.push_back({beat, 0.5f, 0, KeyOf(s.tonic, s.scale, std::stoi(token)), s.melodyVelocity});
            last = &p.notes.back();
        }
        beat += 0.5f;
    }
    // Pointers into the vector are only used while it is being filled above.
    last = nullptr;

    const int chordBase = s.tonic - 12;
    const int bassBase = s.tonic - 24;
    for (int bar = 0; bar < p.bars; ++bar) {
        const float t0 = static_cast<float>(bar) * 4.0f;
        const int root = s.chords[static_cast<size_t>(bar)];
        // In the seven-step scales these are root, third and fifth counted in scale steps, so the
        // scale decides the chord's colour. With tonic 65 in major, root 0 gives 53, 57, 60 (a
        // major chord) and root 5 gives 62, 65, 69 (a minor one).
        const int triad[3] = {KeyOf(chordBase, s.scale, root), KeyOf(chordBase, s.scale, root + 2),
                              KeyOf(chordBase, s.scale, root + 4)};
        switch (s.accompaniment) {
        case Accompaniment::arpeggio: {
            const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            // The triad's top note jumps an octave on the third and seventh eighths: 53, 57, 60 is
            // played as 53 57 72 57, twice a bar. Each note lasts 0.9 beat against a step of 0.5,
            // so neighbours ring together.
            for (int k = 0; k < 8; ++k)
                p.notes.push_back(
                    {t0 + 0.5f * k, 0.9f, 1, triad[order[k]] + (k == 2 || k == 6 ? 12 : 0), 60});
            break;
        }
        case Accompaniment::block:
            for (int k = 0; k < 4; ++k)
                for (int v : triad)
                    p.notes.push_back({t0 + k, 0.9f, 1, v, k % 2 ? 50 : 62});
            break;
        case Accompaniment::offbeat:
            for (int k = 0; k < 4; ++k)
                for (int v : triad)
                    p.notes.push_back({t0 + k + 0.5f, 0.4f, 1, v + 12, 58});
            break;
        case Accompaniment::waltz:
            // Beats 0 and 2 take one low note, the root and then seven semitones above it; beats 1
            // and 3 take the whole triad. The else belongs to the test on k, not to the loop over
            // the triad.
            for (int k = 0; k < 4; ++k)
                if (k % 2)
                    for (int v : triad)
                        p.notes.push_back({t0 + k, 0.8f, 1, v, 55});
                else
                    p.notes.push_back({t0 + k, 0.8f, 1, triad[0] - 12 + (k == 2 ? 7 : 0), 62});
            break;
        }
        const int bass = KeyOf(bassBase, s.scale, root);
        p.notes.push_back({t0, 1.8f, 2, bass, 80});
        // Seven semitones make a perfect fifth whatever the scale, unlike a fifth counted in scale
        // steps.
        p.notes.push_back({t0 + 2.0f, 1.8f, 2, bass + 7, 72});
        if (s.padProgram >= 0)
            for (int v : triad)
                p.notes.push_back({t0, 3.9f, 3, v + 12, 40});
        // General MIDI drum keys: 36 kick, 38 snare, 42 closed hi-hat, 54 tambourine, 70 maracas.
        if (s.drums != Drums::none) {
            for (int k = 0; k < 4; ++k) {
                if (k % 2 == 0) p.notes.push_back({t0 + k, 0.5f, 9, 36, s.drums == Drums::pop ? 85 : 60});
                if (k % 2 == 1) p.notes.push_back({t0 + k, 0.5f, 9, s.drums == Drums::pop ? 38 : 54, 55});
            }
            for (int k = 0; k < 8; ++k)
                p.notes.push_back(
                    {t0 + 0.5f * k, 0.25f, 9, s.drums == Drums::pop ? 42 : 70, k % 2 ? 35 : 48});
        }
    }
    return p;
}

// General MIDI programs used below.
enum Program : int {
    // Counted from 0, one less than the 1 to 128 numbering of the usual General MIDI lists.
    piano = 0,
    celesta = 8,
    glockenspiel = 9,
    vibraphone = 11,
    marimba = 12,
    accordion = 21,
    nylonGuitar = 24,
    steelGuitar = 25,
    acousticBass = 32,
    fingerBass = 33,
    violin = 40,
    pizzicato = 45,
    harp = 46,
    strings = 48,
    trumpet = 56,
    altoSax = 65,
    oboe = 68,
    clarinet = 71,
    flute = 73,
    panFlute = 75,
    ocarina = 79,
    warmPad = 89,
    sitar = 104,
    banjo = 105,
    koto = 107,
    fiddle = 110,
    steelDrums = 114,
};

// The melodies still contain "|" marks, so they need the clean-up in AllPieces before Arrange can
// take them.
std::vector<Style> Styles() {
    return {
        // The start menu, world map and paddock: gentle and warm.
        {"music_mainTheme.wav",
         84,
         65,
         Scale::major,
         {0, 5, 3, 4, 0, 5, 3, 4},
         "4 - 2 4 5 - 4 2 | 3 - 2 1 0 - . . 1 - 2 3 4 - 3 2 1 - 0 1 2 - . . "
         "4 - 5 7 9 - 7 5 | 8 - 7 5 7 - . . 5 - 4 2 4 - 2 1 0 - - - . . . .",
         flute,
         harp,
         acousticBass,
         strings,
         Accompaniment::arpeggio,
         Drums::none,
         84},
        {"music_paddockTheme.wav",
         96,
         67,
         Scale::major,
         {0, 3, 4, 0, 5, 3, 4, 0},
         "0 2 4 - 4 5 4 2 | 3 - 5 - 3 2 1 . 4 - 2 - 4 5 7 - 5 4 2 - 0 - . . "
         "5 - 4 5 7 - 5 4 | 3 - 1 3 5 - 3 2 1 - 2 - 4 - 2 1 0 - - - . . . .",
         ocarina,
         steelGuitar,
         acousticBass,
         -1,
         Accompaniment::arpeggio,
         Drums::soft},
        // Location tunes: brighter, with a beat to ride to.
        {"music_parcourThemeStd.wav",
         112,
         62,
         Scale::major,
         {0, 3, 4, 0, 0, 3, 4, 0},
         "0 2 4 2 4 5 4 . 3 5 7 5 4 2 1 . 4 5 4 2 1 2 4 . 2 1 0 1 2 . 0 . "
         "4 4 5 7 7 5 4 . 3 3 5 7 5 4 2 . 4 5 4 2 1 2 4 . 2 1 0 1 0 - . .",
         fiddle,
         banjo,
         acousticBass,
         -1,
         Accompaniment::offbeat,
         Drums::soft},
        {"music_parcourThemeLondon.wav",
         96,
         70,
         Scale::major,
         {0, 5, 3, 4, 0, 5, 1, 4},
         "4 . 2 4 5 . 4 2 5 . 7 5 4 . 2 . 3 . 4 5 4 . 2 1 2 . 1 0 1 . . . "
         "7 . 5 7 9 . 7 5 8 . 7 5 4 . 2 . 3 . 4 5 4 . 2 1 0 - - - . . . .",
         clarinet,
         strings,
         pizzicato,
         -1,
         Accompaniment::block,
         Drums::none},
        {"music_parcourThemeParis.wav",
         108,
         65,
         Scale::major,
         {0, 4, 4, 0, 3, 0, 4, 0},
         "4 - 3 4 5 - 4 3 | 4 - . 1 2 3 4 . 5 - 4 5 6 - 5 4 | 2 - . . . . "
         "7 - 6 7 8 - 7 6 | 5 - . 3 4 5 6 . 4 - 3 2 1 - 2 3 | 0 - . . . . . . . .",
         accordion,
         accordion,
         acousticBass,
         -1,
         Accompaniment::waltz,
         Drums::none,
         80},
        {"music_parcourThemeSydney.wav",
         124,
         65,
         Scale::major,
         {0, 4, 5, 3, 0, 4, 3, 4},
         "0 . 4 4 5 4 2 . 4 . 1 1 2 1 0 . 5 . 2 2 4 2 0 . 3 4 5 4 3 2 1 . "
         "7 . 4 4 5 4 2 . 4 . 1 1 2 1 0 . 5 . 2 2 4 2 0 . 3 2 1 2 0 - . .",
         steelDrums,
         marimba,
         fingerBass,
         -1,
         Accompaniment::offbeat,
         Drums::pop},
        {"music_parcourThemeHongkong.wav",
         100,
         66,
         Scale::pentatonic,
         {0, 3, 4, 0, 3, 2, 4, 0},
         "4 - 3 2 3 - 2 1 | 0 - 1 2 3 - . . 5 - 4 3 4 - 3 2 | 1 - 0 1 2 - . . "
         "6 - 5 4 5 - 4 3 | 2 - 3 4 5 - . . 4 - 3 2 1 - 2 1 | 0 - - - . . . .",
         koto,
         harp,
         acousticBass,
         strings,
         Accompaniment::arpeggio,
         Drums::none},
        {"music_parcourThemeNewYork.wav",
         116,
         63,
         Scale::major,
         {0, 5, 1, 4, 0, 5, 1, 4},
         "2 - 4 . 5 4 2 0 | 1 - . 2 3 . 2 1 0 - 2 . 4 2 0 -1 | 0 - . . . . . . "
         "4 - 5 . 7 5 4 2 | 3 - . 4 5 . 4 3 2 - 1 . 0 1 2 3 | 2 - 1 - 0 - . .",
         altoSax,
         piano,
         fingerBass,
         -1,
         Accompaniment::offbeat,
         Drums::pop},
        {"music_parcourThemeKairo.wav",
         104,
         64,
         Scale::eastern,
         {0, 1, 0, 6, 0, 1, 6, 0},
         "0 1 2 - 1 0 -1 . 0 - 1 2 3 - 2 . 4 3 2 - 1 2 1 . 0 - - . . . . . "
         "4 5 4 - 3 2 1 . 2 - 3 4 5 - 4 . 3 2 1 - 2 1 0 . -1 - 0 - - - . .",
         oboe,
         sitar,
         acousticBass,
         strings,
         Accompaniment::block,
         Drums::soft},
        // The fantasy world: bells over a soft pad, in no hurry.
        {"music_parcourThemeFantasy.wav",
         80,
         69,
         Scale::major,
         {0, 5, 3, 4, 5, 3, 1, 4},
         "4 - 5 - 7 - 4 - | 9 - 7 - 4 - . . 5 - 4 - 2 - 4 - | 5 - 4 - 2 - . . "
         "4 - 5 - 7 - 9 - | 11 - 9 - 7 - . . 8 - 7 - 5 - 4 - | 0 - - - - - . .",
         celesta,
         harp,
         acousticBass,
         warmPad,
         Accompaniment::arpeggio,
         Drums::none,
         80},
    };
}

} // namespace

const std::vector<Piece>& AllPieces() {
    // Built once, on first use; concurrent first callers wait for that one build.
    static const std::vector<Piece> pieces = [] {
        std::vector<Piece> v;
        // Taken by copy because the melody is rewritten below.
        for (Style s : Styles()) {
            // "|" only helps a reader find the bars; it takes no time.
            std::string cleaned;
            std::istringstream in(s.melody);
            std::string token;
            while (in >> token)
                if (token != "|") cleaned += token + " ";
            s.melody = cleaned;
            v.push_back(Arrange(s));
        }
        return v;
    }();
    return pieces;
}

} // namespace music
