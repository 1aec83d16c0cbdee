#pragma once
#include <string>
#include <vector>

namespace assetgen {

// A pip's place in the pip area: x in {0, 0.5, 1} (left, middle, right
// column), y from 0 (top row) to 1 (bottom row).
struct Pip {
    float x, y;
    bool inverted;  // lower-half pips are drawn upside down, as on printed cards
};

// The traditional arrangement for ranks 2..10 (empty for any other rank).
std::vector<Pip> PipsFor(int rank);

// "A", "2" … "10", "J", "Q", "K": the ten is written out, never "T".
std::string RankLabel(int rank);
// ♣ ♦ ♥ ♠ for suits 0..3.
std::string SuitGlyph(int suit);

}  // namespace assetgen
