#include "scoring/TimeToString.h"

#include <cmath>

namespace klondike {

namespace {
// At least two digits, zero-padded; a minus sign stays in front of the digits.
std::string TwoDigits(int value) {
    if (value < 0) return "-" + TwoDigits(-value);
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

int Floor(float value) { return int(std::floor(value)); }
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
