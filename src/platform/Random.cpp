#include "platform/Random.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
std::optional<std::uint64_t>& Seed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
}  // namespace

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
    Shared().seed(std::uint32_t(seed ^ (seed >> 32)));
}

void Random::ClearRunSeed() {
    Seed().reset();
    std::random_device device;
    Entropy().seed((std::uint64_t(device()) << 32) ^ device());
}

std::optional<std::uint64_t> Random::RunSeed() { return Seed(); }

void Random::InitState(std::uint32_t seed) { Shared().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Shared());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(Shared());
}

float Random::Value() { return Range(0.0f, 1.0f); }

Guid Random::NewGuid() {
    Guid g;
    for (int i = 0; i < 2; ++i) {
        std::uint64_t v = Entropy()();
        for (int j = 0; j < 8; ++j) g.bytes[i * 8 + j] = std::uint8_t(v >> (8 * j));
    }
    // Version 4, variant 1, as any random GUID.
    g.bytes[6] = std::uint8_t((g.bytes[6] & 0x0F) | 0x40);
    g.bytes[8] = std::uint8_t((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

std::mt19937 Random::ClockSeeded() {
    if (Seed()) return std::mt19937(std::uint32_t(Entropy()()));
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return std::mt19937(std::uint32_t(ticks ^ (ticks >> 32)));
}

}  // namespace engine
