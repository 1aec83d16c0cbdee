#pragma once
#include "AssetWriter.h"

namespace assetgen {

// Plain white shapes the game tints: "ui/panel.png" (96×96, 24 px corners,
// meant for 9-slicing), "ui/button.png" (64×64); and "ui/slot.png", the
// card-sized faint outline of an empty pile, drawn untinted.
void WriteUiShapes(AssetWriter& out);

}  // namespace assetgen
