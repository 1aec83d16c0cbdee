#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/FrameJitter.h"

namespace engine {
namespace {

// The lengths cover the whole range, from a 240 Hz display's frame to a
// stalled 15 Hz one, and a seed gives the same sequence again.
TEST(FrameJitterTest, LengthsSpanTheRangeAndRepeatForASeed) {
    FrameJitter a(42), b(42), other(43);
    std::vector<double> first, again, different;
    for (int i = 0; i < 2000; ++i) {
        first.push_back(a.Next());
        again.push_back(b.Next());
        different.push_back(other.Next());
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, different);
    auto [lo, hi] = std::minmax_element(first.begin(), first.end());
    EXPECT_GE(*lo, FrameJitter::kShortest);
    EXPECT_LE(*hi, FrameJitter::kLongest);
    EXPECT_LT(*lo, 1.0 / 200.0);
    EXPECT_GT(*hi, 1.0 / 16.0);
}

}  // namespace
}  // namespace engine
