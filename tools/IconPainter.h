#pragma once
#include "AssetWriter.h"

namespace assetgen {

// The 128×128 button icons ("icons/undo.png" …): white shapes on
// transparency, tinted or set on coloured buttons by the game.
void WriteIcons(AssetWriter& out);

}  // namespace assetgen
