#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace klondike {

// The shape of the more-games catalogue: a JSON object whose member "Sheet1"
// lists the apps, each an object with at least "App_Name", "Package_Name" and
// "Image". A catalogue that is not of that shape cannot be shown at all.
class Catalogue {
public:
    struct Entry {
        std::string name;     // "App_Name"
        std::string package;  // "Package_Name"
        std::string image;    // "Image"
    };

    // More entries than this are cut off: a downloaded list is not trusted to be short.
    static constexpr size_t kMaxEntries = 100;

    // The entries of a "Sheet1" array, in order, at most kMaxEntries; nullopt
    // when list is not an array or some entry lacks a member or is not an object.
    static std::optional<std::vector<Entry>> Entries(const nlohmann::ordered_json& list);
    // The first kMaxEntries elements of list (all of them when shorter).
    static nlohmann::ordered_json Capped(const nlohmann::ordered_json& list);

    static constexpr const char* kSheet = "Sheet1";
    static constexpr const char* kAppName = "App_Name";
    static constexpr const char* kPackageName = "Package_Name";
    static constexpr const char* kImage = "Image";
};

}  // namespace klondike
