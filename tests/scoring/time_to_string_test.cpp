/*
 * Pins the texts that a number of seconds turns into: minutes and seconds, hours, days, a long
 * form that chooses between the last two, and the game clock with its 99-minute limit. Fractions
 * are dropped, not rounded. The last test feeds values that no int can hold.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "scoring/MatchStatistics.h"
#include "scoring/TimeToString.h"

using klondike::MatchStatistics;
using klondike::TimeToString;

namespace {
struct TimeCase {
    float seconds;
    std::string text;
};
}  // namespace

TEST(TimeToStringTest, MinuteSecondFormFloorsAndPads) {
    // Minutes do not wrap into hours and may grow past two digits: 6000 s gives "100:00". The
    // infinity sign belongs to MatchStatistics::TimeText, not to this form.
    const TimeCase cases[] = {
        {0.0f, "00:00"},     {0.99f, "00:00"},    {59.99f, "00:59"}, {61.9f, "01:01"},
        {600.0f, "10:00"},   {3599.5f, "59:59"},  {5940.0f, "99:00"}, {6000.0f, "100:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToString::GetTimeStringMSFormat(c.seconds), c.text) << c.seconds;
}

TEST(TimeToStringTest, HourAndDayForms) {
    const TimeCase hms[] = {{0.0f, "00:00:00"}, {61.5f, "00:01:01"}, {3661.5f, "01:01:01"}, {86399.0f, "23:59:59"}};
    for (const auto& c : hms) EXPECT_EQ(TimeToString::GetTimeStringHMSFormat(c.seconds), c.text) << c.seconds;

    // 90061 = 86400 + 3600 + 61: one day, one hour, and the remaining minute and second are
    // dropped.
    const TimeCase dh[] = {{3600.0f, "0d 1h"}, {90061.0f, "1d 1h"}, {172800.0f, "2d 0h"}, {266400.0f, "3d 2h"}};
    for (const auto& c : dh) EXPECT_EQ(TimeToString::GetTimeStringDHFormat(c.seconds), c.text) << c.seconds;

    // The day form only beyond one whole day.
    EXPECT_EQ(TimeToString::GetLongTimeString(86400.0f), "24:00:00");
    EXPECT_EQ(TimeToString::GetLongTimeString(90000.0f), "1d 1h");
    EXPECT_EQ(TimeToString::GetLongTimeString(3661.0f), "01:01:01");
}

TEST(TimeToStringTest, ClockTextTurnsToInfinityBeyondNinetyNineMinutes) {
    EXPECT_EQ(MatchStatistics::TimeText(61.9f), "01:01");
    EXPECT_EQ(MatchStatistics::TimeText(5940.0f), "99:00");
    // Floored to whole seconds this would still be 5940, so the limit has to be compared with the
    // unrounded time.
    EXPECT_EQ(MatchStatistics::TimeText(5940.1f), "∞");
    EXPECT_EQ(MatchStatistics::TimeText(100000.0f), "∞");
}

TEST(TimeToStringTest, TimesBeyondTheIntRangeOrNotANumberAreHeldAtTheLimits) {
    const std::string most = std::to_string(std::numeric_limits<int>::max());
    const std::string least = std::to_string(std::numeric_limits<int>::min());
    // Casting a float outside the int range, or a NaN, to int is undefined in C++, so the value
    // must be caught before the cast. 1e12 s is about 1.7e10 minutes, beyond the largest int.
    EXPECT_EQ(TimeToString::GetTimeStringMSFormat(1e12f), most + ":" + most);
    EXPECT_EQ(TimeToString::GetTimeStringMSFormat(-1e12f), least + ":" + least);
    // The hour form needs a larger input: 1e12 / 3600 would still fit an int, 1e15 / 3600 does
    // not.
    EXPECT_EQ(TimeToString::GetTimeStringHMSFormat(-1e15f), least + ":" + least + ":" + least);
    EXPECT_EQ(TimeToString::GetTimeStringDHFormat(std::numeric_limits<float>::infinity()), most + "d " + most + "h");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(TimeToString::GetTimeStringMSFormat(nan), "00:00");
    EXPECT_EQ(TimeToString::GetLongTimeString(nan), "00:00:00");
    EXPECT_EQ(MatchStatistics::TimeText(nan), "00:00");
    EXPECT_EQ(MatchStatistics::TimeText(std::numeric_limits<float>::infinity()), "∞");
}
