#include "scoring/TimeToString.h"

#include <cmath>
#include <limits>

namespace klondike {

namespace {
// At least two digits, zero-padded; a minus sign stays in front of the digits.
// Widened first: negating the most negative int would overflow.
std::string TwoDigits(int value) {
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits = "0" + digits;
    return value < 0 ? "-" + digits : digits;
}

// Floored and held within int: a time beyond int's range (or not a number)
// must not reach the float-to-int conversion, whose result would be undefined.
int Floor(float value) {
    if (std::isnan(value)) return 0;
    double floored = std::floor(double(value));
    if (floored >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (floored <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(floored);
}
}  // namespace

std::string TimeToString::GetTimeStringMSFormat(float time) {
    int minutes = Floor(time / 60.0f);
    int seconds = Floor(time - float(minutes) * 60.0f);
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string TimeToString::GetTimeStringHMSFormat(float time) {
    int hours = Floor(time / 3600.0f);
    float rest = time - float(hours) * 3600.0f;
    int minutes = Floor(rest / 60.0f);
    int seconds = Floor(rest - float(minutes) * 60.0f);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string TimeToString::GetTimeStringDHFormat(float time) {
    int days = Floor(time / 86400.0f);
    int hours = Floor((time - float(days) * 86400.0f) / 3600.0f);
    return std::to_string(days) + "d " + std::to_string(hours) + "h";
}

std::string TimeToString::GetLongTimeString(float time) {
    return time > 86400.0f ? GetTimeStringDHFormat(time) : GetTimeStringHMSFormat(time);
}

}  // namespace klondike
