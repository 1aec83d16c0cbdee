#pragma once
#include "AssetWriter.h"
#include "FontBook.h"

namespace assetgen {

// "backs/back1.png" … the card backs, each a card-sized image in the card outline.
void WriteBacks(FontBook& fonts, AssetWriter& out);

}  // namespace assetgen
