#include "platform/FontFinder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

// A page has no fontconfig and no system fonts: the web build packages the
// two label fonts (cut to the characters the game draws) under /fonts, or
// KLONDIKE_FONTS names their folder (the node build).
std::string FontFinder::Find(const std::string& pattern) {
    std::string lower = pattern;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const char* folder = std::getenv("KLONDIKE_FONTS");
    std::string base = folder && folder[0] ? folder : "/fonts";
    return base + (lower.find("bold") != std::string::npos ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

// Nothing to read ahead: the names are made, not looked up.
void FontFinder::LookUpAhead() {}

}  // namespace engine
