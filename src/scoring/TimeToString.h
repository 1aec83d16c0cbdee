#pragma once
#include <string>

namespace klondike {

// Time formatters; each division result is floored.
class TimeToString {
public:
    static std::string GetTimeStringMSFormat(float time);
    static std::string GetTimeStringHMSFormat(float time);
    static std::string GetTimeStringDHFormat(float time);
    static std::string GetLongTimeString(float time);
};

}  // namespace klondike
