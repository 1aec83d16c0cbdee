#pragma once
#include <cstdint>

namespace assetgen {

// Deterministic pseudo-random numbers (splitmix64), so every build writes
// byte-identical assets.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    float Uniform();  // [0, 1)

private:
    uint64_t state_;
};

// A reproducible value in [0, 1) for an integer lattice point.
float LatticeValue(int x, int y, uint32_t seed);
// Smoothly interpolated lattice noise in [0, 1); cell is the feature size in
// pixels. A period (in cells, 0 for none) wraps the lattice so the noise
// repeats seamlessly: tiles made of it join without a seam.
float ValueNoise(float x, float y, float cell, uint32_t seed, int periodX = 0, int periodY = 0);
// Octaves of ValueNoise, halving the cell (and doubling the periods) each
// time; result in [0, 1).
float FractalNoise(float x, float y, float cell, int octaves, uint32_t seed, int periodX = 0, int periodY = 0);

}  // namespace assetgen
