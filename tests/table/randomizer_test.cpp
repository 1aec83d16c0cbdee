/*
 * Checks that draws stay within a range whose lower bound is included and upper bound is not,
 * negative bounds too, and that a run seed fixes the sequence.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Random.h"
#include "table/Randomizer.h"

using klondike::Randomizer;

class RandomizerTest : public ::testing::Test {
protected:
    // Clearing in the destructor also covers a test that an ASSERT ends early.
    ~RandomizerTest() override { engine::Random::ClearRunSeed(); }
};

TEST_F(RandomizerTest, UpperBoundIsNeverDrawn) {
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Randomizer::GetRandomNumber(0, 1), 0);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Randomizer::GetRandomNumber(7, 8), 7);

    std::set<int> seen;
    // With 600 draws over five equally likely values, missing one by chance is practically
    // impossible.
    for (int i = 0; i < 600; ++i) {
        int value = Randomizer::GetRandomNumber(0, 5);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4})) << "every value below the bound turns up";

    for (int i = 0; i < 200; ++i) {
        int value = Randomizer::GetRandomNumber(-3, 2);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 2);
    }
}

TEST_F(RandomizerTest, RunSeedMakesTheDrawsRepeatable) {
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 30; ++i) out.push_back(Randomizer::GetRandomNumber(0, 1000));
        return out;
    };
    engine::Random::SetRunSeed(77);
    auto first = draws();
    // Setting the same seed again restarts the sequence from its first number.
    engine::Random::SetRunSeed(77);
    EXPECT_EQ(draws(), first);
    engine::Random::SetRunSeed(78);
    EXPECT_NE(draws(), first);
}
