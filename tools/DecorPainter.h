#pragma once
#include "AssetWriter.h"

namespace assetgen {

// The 128×128 decorations: "icons/coin.png" (gold), "icons/star.png",
// "icons/particle.png" (soft glow) and "icons/spinner.png" (ray burst).
void WriteDecorations(AssetWriter& out);

}  // namespace assetgen
