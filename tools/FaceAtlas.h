#pragma once
#include "AssetWriter.h"
#include "FontBook.h"

namespace assetgen {

// One atlas cell, the stored size of every card face. Twice the largest size
// a card is drawn at (about 170 px wide on a 2560×1440 screen), so a face
// scaled down to the screen stays sharp. The game finds the cells by dividing
// the atlas into 13 × 4, so this is the one place the size is set.
constexpr int kFaceCellWidth = 344;
constexpr int kFaceCellHeight = 484;

// "faces/set1.png" … one atlas per set (13 columns of ranks × 4 rows of
// suits, the face of cardID at column cardID % 13, row cardID / 13), and
// "faces/sets.txt" with the sets' display names, and "faces/preview1.png" …
// the ace of spades of each set at half size, the shop's picture of it. Sets made from an SVG deck
// are read from deckFolder (Debian's carddecks); throws when one is missing.
void WriteFaceSets(FontBook& fonts, AssetWriter& out, const std::string& deckFolder);

}  // namespace assetgen
