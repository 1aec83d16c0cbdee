#pragma once
#include <cstdint>
#include <vector>

#include "Raster.h"

namespace assetgen {

// PNG bytes of an image, through SDL_image; throws std::runtime_error on failure.
std::vector<uint8_t> EncodePng(const Image8& image);

}  // namespace assetgen
