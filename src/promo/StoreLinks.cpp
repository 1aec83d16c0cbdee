/*
 * Checks package names and web addresses, and builds store links from names that pass. Details
 * relies on IsPackageName, so a character such as '&' cannot add a parameter to the link.
 */
#include "promo/StoreLinks.h"

#include <algorithm>
#include <cctype>

namespace klondike {

namespace {
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // The length must be checked first, since std::equal reads as many characters from text as
    // prefix has.
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}
}  // namespace

bool StoreLinks::IsPackageName(const std::string& package) {
    if (package.empty() || package.size() > kMaxPackageLength) return false;
    return std::all_of(package.begin(), package.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

std::optional<std::string> StoreLinks::Details(const std::string& package) {
    if (!IsPackageName(package)) return std::nullopt;
    return std::string(kDetailsPrefix) + package;
}

bool StoreLinks::IsWebLink(const std::string& url) {
    if (url.size() > kMaxLinkLength) return false;
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://")) hostStart = 8;
    else if (StartsWithNoCase(url, "http://")) hostStart = 7;
    else return false;
    // A host must follow the scheme: "https:///x" and "https://" are not links.
    if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#')
        return false;
    // Comparing as unsigned keeps UTF-8 bytes from 0x80 up out of the control range, so they are
    // accepted.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace klondike
