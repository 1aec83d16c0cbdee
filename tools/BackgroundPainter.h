#pragma once
#include "AssetWriter.h"

namespace assetgen {

// The table backgrounds: "BG/BG (n).txt" holds the PNG as one line of Base64
// (the form the game's theme loader reads), "BG/previewN.png" a small copy
// for the shop. Painted at half of 1080×1920; the game scales them up.
void WriteBackgrounds(AssetWriter& out);

}  // namespace assetgen
