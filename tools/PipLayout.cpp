/*
 * Holds the tables that turn rank and suit numbers into pip positions and printable text. Pip
 * positions are fractions of the pip area, built column by column, so they carry no pixel sizes.
 */
#include "PipLayout.h"

namespace assetgen {

namespace {

void Column(std::vector<Pip>& pips, float x, std::initializer_list<float> rows) {
    // The middle row, at exactly 0.5, stays upright; only pips below it are turned.
    for (float y : rows) pips.push_back({x, y, y > 0.5f});
}

}  // namespace

std::vector<Pip> PipsFor(int rank) {
    std::vector<Pip> p;
    constexpr float kThird = 1.0f / 3, kTwoThirds = 2.0f / 3;
    switch (rank) {
        case 2: Column(p, 0.5f, {0, 1}); break;
        case 3: Column(p, 0.5f, {0, 0.5f, 1}); break;
        case 4: Column(p, 0, {0, 1}); Column(p, 1, {0, 1}); break;
        case 5: Column(p, 0, {0, 1}); Column(p, 1, {0, 1}); Column(p, 0.5f, {0.5f}); break;
        case 6: Column(p, 0, {0, 0.5f, 1}); Column(p, 1, {0, 0.5f, 1}); break;
        // The seventh pip sits at 0.25, midway between the upper two rows, so this card is not
        // symmetric.
        case 7: Column(p, 0, {0, 0.5f, 1}); Column(p, 1, {0, 0.5f, 1}); Column(p, 0.5f, {0.25f}); break;
        case 8: Column(p, 0, {0, 0.5f, 1}); Column(p, 1, {0, 0.5f, 1}); Column(p, 0.5f, {0.25f, 0.75f}); break;
        case 9:
            Column(p, 0, {0, kThird, kTwoThirds, 1});
            Column(p, 1, {0, kThird, kTwoThirds, 1});
            Column(p, 0.5f, {0.5f});
            break;
        case 10:
            Column(p, 0, {0, kThird, kTwoThirds, 1});
            Column(p, 1, {0, kThird, kTwoThirds, 1});
            // 1/6 is midway between the rows at 0 and 1/3, and 5/6 mirrors it at the bottom.
            Column(p, 0.5f, {1.0f / 6, 5.0f / 6});
            break;
        default: break;
    }
    return p;
}

std::string RankLabel(int rank) {
    static const char* kLabels[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // Ranks count from 1 but the table from 0; anything out of range gives "?".
    return (rank >= 1 && rank <= 13) ? kLabels[rank - 1] : "?";
}

std::string SuitGlyph(int suit) {
    // The order must match the per-suit ink array in FaceStyle.
    static const char* kGlyphs[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    return (suit >= 0 && suit <= 3) ? kGlyphs[suit] : "?";
}

}  // namespace assetgen
