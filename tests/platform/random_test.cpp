#include <gtest/gtest.h>

#include <set>

#include "platform/Random.h"

using namespace engine;

TEST(RandomTest, RunSeedReproducesDrawsAndIdentifiers) {
    auto draw = [] {
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 5; ++i) out.push_back(Random::NewGuid().Hash32());
        for (int i = 0; i < 5; ++i) out.push_back(std::uint32_t(Random::Range(0, 1000)));
        out.push_back(Random::ClockSeeded()());
        return out;
    };
    Random::SetRunSeed(42);
    auto first = draw();
    Random::SetRunSeed(42);
    EXPECT_EQ(draw(), first);
    Random::SetRunSeed(43);
    EXPECT_NE(draw(), first);
    Random::ClearRunSeed();
}

TEST(RandomTest, RangeExcludesTheUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 5));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 1), 0);
}

TEST(RandomTest, GuidsAreVersionFourAndDistinct) {
    Random::ClearRunSeed();
    Guid a = Random::NewGuid(), b = Random::NewGuid();
    EXPECT_NE(a.ToString(), b.ToString());
    EXPECT_EQ(a.ToString().size(), 36u);
    EXPECT_EQ(a.ToString()[14], '4');
}
