#pragma once
#include "AssetWriter.h"
#include "FontBook.h"

namespace assetgen {

// "faces/set1.png" … one atlas per set (13 columns of ranks × 4 rows of
// suits, the face of cardID at column cardID % 13, row cardID / 13), and
// "faces/sets.txt" with the sets' display names.
void WriteFaceSets(FontBook& fonts, AssetWriter& out);

}  // namespace assetgen
