#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace engine {

// Draws from a 32-bit Mersenne Twister that give the same numbers on every
// platform and standard library (the standard distributions differ between
// libstdc++ and libc++, so a seed would deal other cards on the web). Ranges
// wider than 2^32 - 1 are cut to that. The
// algorithms are the ones libstdc++ uses, so seeds deal what they always did.
std::uint64_t UniformInt(std::mt19937& generator, std::uint64_t minInclusive, std::uint64_t maxInclusive);
// minInclusive + (maxExclusive - minInclusive) * [0, 1), as one 32-bit draw.
float UniformFloat(std::mt19937& generator, float minInclusive, float maxExclusive);

// A random 128-bit identifier.
struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    // Folds the 128 bits into 32 (the seed the game's shuffle uses).
    std::uint32_t Hash32() const;
    std::string ToString() const;
};

// The shared random source. Without a run seed the entropy comes from the
// system; with one (--seed) every draw of the run, identifiers included, is
// reproducible.
class Random {
public:
    // Seeds everything from one number; a whole run then repeats exactly.
    static void SetRunSeed(std::uint64_t seed);
    static void ClearRunSeed();
    static std::optional<std::uint64_t> RunSeed();

    // The re-seedable shared generator.
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // max <= min returns min
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1

    static Guid NewGuid();
    // A fresh generator seeded from the clock (or from the run seed).
    static std::mt19937 ClockSeeded();

private:
    static std::mt19937& Shared();
    static std::mt19937_64& Entropy();
};

}  // namespace engine
