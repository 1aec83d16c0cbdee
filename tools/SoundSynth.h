#pragma once
#include <vector>

namespace assetgen {

// The game's four clips, synthesised at 44100 Hz, mono, samples in -1..1.
// Each is shaped by an envelope that starts and ends at silence (no clicks
// at the edges) and is normalised to a peak of -6 dBFS.
std::vector<float> SynthPick();     // a soft upward tick as a card is lifted
std::vector<float> SynthDrop();     // a low soft thud as a card lands
std::vector<float> SynthReverse();  // the filtered-noise swish of a card flip
std::vector<float> SynthClick();    // a sine blip for buttons

}  // namespace assetgen
