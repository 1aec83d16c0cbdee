/*
 * Provides portable draws and the generators behind them. Range and Value use Shared, while
 * NewGuid and, under a run seed, ClockSeeded use Entropy, so making identifiers does not shift the
 * Range sequence. SetRunSeed reseeds both generators; a run then repeats only if its calls come in
 * the same order.
 */
#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
std::optional<std::uint64_t>& Seed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
}  // namespace

std::uint64_t UniformInt(std::mt19937& generator, std::uint64_t minInclusive, std::uint64_t maxInclusive) {
    // A range of one value still takes a draw, so later draws stay in step.
    if (maxInclusive < minInclusive) return minInclusive;
    // One 32-bit draw covers every range the game asks for; wider ones are cut.
    std::uint64_t span = std::min<std::uint64_t>(maxInclusive - minInclusive, 0xFFFFFFFEull);
    // Lemire's nearly divisionless rejection: multiply a 32-bit draw by the
    // range and keep the high half, redrawing when the low half is biased.
    auto range = std::uint32_t(span + 1);
    std::uint64_t product = std::uint64_t(std::uint32_t(generator())) * range;
    auto low = std::uint32_t(product);
    // The costly remainder is needed only when low is below range. For a range of 6 the threshold
    // is 2^32 mod 6 = 4, so low halves 0 to 3 are redrawn and each result is equally likely.
    if (low < range) {
        std::uint32_t threshold = std::uint32_t(-range) % range;
        while (low < threshold) {
            product = std::uint64_t(std::uint32_t(generator())) * range;
            low = std::uint32_t(product);
        }
    }
    return minInclusive + (product >> 32);
}

float UniformFloat(std::mt19937& generator, float minInclusive, float maxExclusive) {
    float canonical = float(std::uint32_t(generator())) / 4294967296.0f;
    // Draws close to 2^32 round up to it as a float, which would give exactly 1.
    if (canonical >= 1.0f) canonical = std::nextafter(1.0f, 0.0f);
    return canonical * (maxExclusive - minInclusive) + minInclusive;
}

std::uint32_t Guid::Hash32() const {
    // FNV-1a over the 16 bytes.
    std::uint32_t h = 2166136261u;
    for (auto b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

std::string Guid::ToString() const {
    // 32 hex digits, 4 hyphens and the terminating zero.
    char out[37];
    const auto& b = bytes;
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::mt19937& Random::Shared() {
    static std::mt19937 generator(5489u);
    return generator;
}

std::mt19937_64& Random::Entropy() {
    static std::mt19937_64 generator([] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    }());
    return generator;
}

void Random::SetRunSeed(std::uint64_t seed) {
    Seed() = seed;
    Entropy().seed(seed);
    // Folds both halves together, so the upper 32 bits of the seed count too.
    Shared().seed(std::uint32_t(seed ^ (seed >> 32)));
}

// Leaves Shared where it was; only Entropy gets new system randomness.
void Random::ClearRunSeed() {
    Seed().reset();
    std::random_device device;
    Entropy().seed((std::uint64_t(device()) << 32) ^ device());
}

std::optional<std::uint64_t> Random::RunSeed() { return Seed(); }

void Random::InitState(std::uint32_t seed) { Shared().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // 64-bit arithmetic keeps the widest int range from overflowing. Range(1, 7) has span 5, so
    // the draw is 0 to 5 and the result 1 to 6.
    auto span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive - 1);
    return int(std::int64_t(minInclusive) + std::int64_t(UniformInt(Shared(), 0, span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return UniformFloat(Shared(), minInclusive, maxInclusive);
}

float Random::Value() { return Range(0.0f, 1.0f); }

Guid Random::NewGuid() {
    Guid g;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t v = Entropy()();
        // Shifting takes the low byte first whatever the machine's byte order, so a seeded run
        // gives the same identifiers everywhere.
        for (int j = 0; j < 8; ++j) g.bytes[i * 8 + j] = std::uint8_t(v >> (8 * j));
    }
    // Version 4, variant 1, as any random GUID.
    g.bytes[6] = std::uint8_t((g.bytes[6] & 0x0F) | 0x40);
    g.bytes[8] = std::uint8_t((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

// Under a run seed each call takes the next Entropy draw, so successive generators get their own
// seeds, and an added call changes the identifiers and seeds that follow.
std::mt19937 Random::ClockSeeded() {
    if (Seed()) return std::mt19937(std::uint32_t(Entropy()()));
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return std::mt19937(std::uint32_t(ticks ^ (ticks >> 32)));
}

}  // namespace engine
