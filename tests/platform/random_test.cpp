/*
 * Checks that seeded draws repeat, that integer ranges stay half-open and that GUIDs are well
 * formed. Random keeps its seed in static state shared by the tests, so each sets or clears what
 * it relies on first. The last test instead passes its own generators to the portable draws.
 */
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
    // The first draw advanced the streams, so the same seed is set again to restart them.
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
    // Eight hex digits, a dash, four more and a dash fill indexes 0 to 13, so the version digit is
    // at 14.
    EXPECT_EQ(a.ToString()[14], '4');
}

// The portable draws must give the numbers a seed always gave here, whatever
// the standard library: on libstdc++ they match its distributions exactly; the
// pinned values hold on every platform.
TEST(RandomTest, PortableDrawsAreFixedForASeed) {
    std::mt19937 ours(2024), theirs(2024);
    struct Case {
        std::uint64_t min, max;
    };
    // The last range needs 35 bits, more than one 32-bit output can supply.
    for (Case c : {Case{0, 0}, Case{0, 1}, Case{0, 6}, Case{0, 51}, Case{3, 1000}, Case{0, 0xFFFFFFFEull},
                   Case{0, 0x7FFFFFFFull}}) {
        for (int i = 0; i < 500; ++i) {
            std::uint64_t mine = UniformInt(ours, c.min, c.max);
            ASSERT_GE(mine, c.min);
            ASSERT_LE(mine, c.max);
#if defined(__GLIBCXX__)
            // Both generators must also consume equally many outputs, or every later comparison
            // drifts.
            ASSERT_EQ(mine, std::uniform_int_distribution<std::uint64_t>(c.min, c.max)(theirs)) << c.max;
#endif
        }
    }
    for (int i = 0; i < 500; ++i) {
        float mine = UniformFloat(ours, -2.5f, 7.0f);
        ASSERT_GE(mine, -2.5f);
        ASSERT_LT(mine, 7.0f);
#if defined(__GLIBCXX__)
        ASSERT_EQ(mine, std::uniform_real_distribution<float>(-2.5f, 7.0f)(theirs));
#endif
    }
    std::mt19937 pinned(5489u);
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(UniformInt(pinned, 0, 51));
    // The first output, 3499211612, is about 0.8147 of 2^32; times 52 that is 42.4, hence 42.
    EXPECT_EQ(draws, (std::vector<std::uint64_t>{42, 7, 47, 43, 6, 50}));
}
