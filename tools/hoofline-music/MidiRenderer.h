#pragma once
// Plays a piece's notes on a soundfont's instruments with FluidSynth, offline, as fast as the
// machine allows, and folds the sound that rings on past the piece's end back into its start so
// the result loops without a gap or a click.
#include "MusicPieces.h"

#include <string>
#include <vector>

namespace music {

// Mono samples in -1..1 at `sampleRate`; empty (with a message on stderr) when the soundfont
// cannot be loaded.
std::vector<float> Render(const Piece& piece, const std::string& soundfont, int sampleRate);

} // namespace music
