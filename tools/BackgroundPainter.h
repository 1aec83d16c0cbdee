#pragma once
#include "AssetWriter.h"

namespace assetgen {

// The table backgrounds: "BG/BG (n).txt" holds the PNG as one line of Base64
// (the form the game's theme loader reads), "BG/previewN.png" a small copy
// for the shop. Each is a tile that repeats without a seam, drawn 1:1 across
// the window; "BG/vignette.png" darkens the edges over any of them.
void WriteBackgrounds(AssetWriter& out);

}  // namespace assetgen
