#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Decoded pixels: row-major, top row first, 4 bytes per pixel in R, G, B, A order.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool operator==(const ImageData&) const = default;
};

}  // namespace engine
