/*
 * Works on coverage maps on their way from rendered glyph to canvas. The transforms leave the
 * source alone and return a new mask, so they can be chained, while stamping passes each covered
 * pixel to Raster::Blend, which does the clipping.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Mask Mask::Trimmed() const {
    // The box starts inside out, so the first covered pixel sets all four sides. If x1 is still -1
    // after the scan, there was no ink and the result is a 0×0 mask.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y) > 0.0f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Mask();
    Mask out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.a[size_t(y) * out.width + x] = At(x0 + x, y0 + y);
    return out;
}

// Sums the source coverage falling into [s0, s1) along one axis: each output
// pixel integrates over the source pixels it spans, partial ones weighted.
static float Overlap(float s0, float s1, int i) {
    // Source pixel i covers [i, i + 1); a negative length means no contact and counts as 0.
    return std::max(0.0f, std::min(s1, float(i + 1)) - std::max(s0, float(i)));
}

Mask Mask::Resized(int w, int h) const {
    Mask out(w, h);
    if (width == 0 || height == 0) return out;
    // Source pixels per output pixel. Going from 3 wide to 2 gives 1.5: output 0 takes all of
    // source pixel 0 and half of pixel 1.
    const float sx = float(width) / w, sy = float(height) / h;
    for (int y = 0; y < h; ++y) {
        const float t0 = y * sy, t1 = (y + 1) * sy;
        for (int x = 0; x < w; ++x) {
            const float s0 = x * sx, s1 = (x + 1) * sx;
            float sum = 0.0f;
            for (int j = int(t0); j < std::min(height, int(std::ceil(t1))); ++j) {
                const float wy = Overlap(t0, t1, j);
                for (int i = int(s0); i < std::min(width, int(std::ceil(s1))); ++i)
                    sum += At(i, j) * wy * Overlap(s0, s1, i);
            }
            // Dividing by the covered area turns the sum into an average; the cap absorbs float
            // rounding above full coverage.
            out.a[size_t(y) * w + x] = std::min(1.0f, sum / (sx * sy));
        }
    }
    return out;
}

Mask Mask::Rotated180() const {
    Mask out = *this;
    // Reversing the row-major array flips rows and columns at once, which is a half turn.
    std::reverse(out.a.begin(), out.a.end());
    return out;
}

Mask Mask::Dilated(int r) const {
    // The mask grows by r on each side, so output x looks at source x - r. Callers that place it
    // by its corner must allow for that shift.
    Mask out(width + 2 * r, height + 2 * r);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float best = 0.0f;
            for (int j = -r; j <= r; ++j)
                for (int i = -r; i <= r; ++i) {
                    const int sx = x - r + i, sy = y - r + j;
                    // Keeps the neighbourhood a disc: with r = 1 it is the pixel and its four
                    // direct neighbours, without the diagonals.
                    if (i * i + j * j > r * r || sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                    best = std::max(best, At(sx, sy));
                }
            out.a[size_t(y) * out.width + x] = best;
        }
    return out;
}

void Stamp(Raster& r, const Mask& m, int x, int y, const Color& c) {
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i) {
            const float cov = m.At(i, j);
            if (cov > 0.0f) r.Blend(x + i, y + j, c, cov);
        }
}

void StampCentred(Raster& r, const Mask& m, float cx, float cy, const Color& c) {
    Stamp(r, m, int(std::lround(cx - m.width * 0.5f)), int(std::lround(cy - m.height * 0.5f)), c);
}

}  // namespace assetgen
