#pragma once
#include "AssetWriter.h"

namespace assetgen {

// "sounds/pick.wav", "sounds/drop.wav", "sounds/reverse.wav", "sounds/click.wav".
void WriteSounds(AssetWriter& out);

}  // namespace assetgen
