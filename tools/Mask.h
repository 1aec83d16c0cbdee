#pragma once
#include <cstddef>
#include <vector>

#include "Raster.h"

namespace assetgen {

// A coverage map (0..1), usually a rendered glyph trimmed to its ink.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> a;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), a(size_t(w) * h, 0.0f) {}

    float At(int x, int y) const { return a[size_t(y) * width + x]; }
    // The smallest mask holding every covered pixel.
    Mask Trimmed() const;
    // Area-filtered resize; squeezes "10" into the room of one letter.
    Mask Resized(int w, int h) const;
    Mask Rotated180() const;
    // Thickens strokes by r pixels: the extra-heavy ink of the high-contrast set.
    Mask Dilated(int r) const;
};

// Paints c through the mask with its top-left corner at (x, y).
void Stamp(Raster& r, const Mask& m, int x, int y, const Color& c);
// Places the mask's centre on (cx, cy), snapped to whole pixels so glyphs stay crisp.
void StampCentred(Raster& r, const Mask& m, float cx, float cy, const Color& c);

}  // namespace assetgen
