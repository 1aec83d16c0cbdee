/*
 * Produces repeatable randomness in two ways: a generator that advances its own state, and noise
 * that depends only on position and seed. The noise hashes lattice corners, blends them smoothly
 * within a cell and sums octaves of the result. Changing a constant changes the generated values.
 */
#include "Noise.h"

#include <cmath>

namespace assetgen {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result stays below 1.
float Rng::Uniform() { return float(Next() >> 40) / float(1u << 24); }

float LatticeValue(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h >> 8) / float(1u << 24);
}

namespace {
// The second modulo repairs negative remainders: with period 8, -1 becomes 7.
int Wrap(int i, int period) { return period > 0 ? ((i % period) + period) % period : i; }
}  // namespace

float ValueNoise(float x, float y, float cell, uint32_t seed, int periodX, int periodY) {
    const float fx = x / cell, fy = y / cell;
    // floor, not a plain cast, so that cells left of or above zero don't collapse into cell 0.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    // Smoothstep has zero slope at both ends, which hides the cell borders.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // Wrapping comes before hashing, so the last cell's far corners are the first cell's near
    // ones.
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX), y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const float a = LatticeValue(x0, y0, seed), b = LatticeValue(x1, y0, seed);
    const float c = LatticeValue(x0, y1, seed), d = LatticeValue(x1, y1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float FractalNoise(float x, float y, float cell, int octaves, uint32_t seed, int periodX, int periodY) {
    float sum = 0, weight = 0, amp = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, cell, seed + uint32_t(i) * 101u, periodX, periodY) * amp;
        weight += amp;
        amp *= 0.5f;
        cell *= 0.5f;
        // Cells halve, so their count per tile must double to keep the same length in pixels; 0
        // stays 0, meaning no wrap.
        periodX *= 2;
        periodY *= 2;
    }
    return sum / weight;
}

}  // namespace assetgen
