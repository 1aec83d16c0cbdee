#pragma once
#include <optional>
#include <string>

namespace klondike {

// The links the promotion opens and fetches. Package names and addresses come
// from a downloaded catalogue, so each is checked before it is used.
class StoreLinks {
public:
    static constexpr const char* kDetailsPrefix = "market://details?id=";
    static constexpr size_t kMaxLinkLength = 2048;
    static constexpr size_t kMaxPackageLength = 255;

    // The store's details page of package: "market://details?id=" + package;
    // nullopt when package is not a store identifier (letters, digits, '.'
    // and '_', not empty, not too long).
    static std::optional<std::string> Details(const std::string& package);
    static bool IsPackageName(const std::string& package);
    // An http: or https: address with a host and no spaces or control characters.
    static bool IsWebLink(const std::string& url);
};

}  // namespace klondike
