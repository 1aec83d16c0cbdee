/*
 * Turns the parsed app list into typed entries and trims the raw list for storing. Both stop at
 * the same kMaxEntries, so a trimmed copy yields the same entries as the full list.
 */
#include "promo/Catalogue.h"

#include "promo/JsonText.h"

namespace klondike {

nlohmann::ordered_json Catalogue::Capped(const nlohmann::ordered_json& list) {
    if (!list.is_array() || list.size() <= kMaxEntries) return list;
    nlohmann::ordered_json capped = nlohmann::ordered_json::array();
    for (size_t i = 0; i < kMaxEntries; ++i) capped.push_back(list[i]);
    return capped;
}

std::optional<std::vector<Catalogue::Entry>> Catalogue::Entries(const nlohmann::ordered_json& list) {
    if (!list.is_array()) return std::nullopt;
    std::vector<Entry> entries;
    for (const auto& item : list) {
        // Elements past the limit are not examined: a malformed one at index 100 is ignored, while
        // one at index 99 refuses the list.
        if (entries.size() == kMaxEntries) break;
        if (!item.is_object() || !item.contains(kAppName) || !item.contains(kPackageName) || !item.contains(kImage))
            return std::nullopt;
        entries.push_back({JsonText::TextOf(item[kAppName]), JsonText::TextOf(item[kPackageName]),
                           JsonText::TextOf(item[kImage])});
    }
    return entries;
}

}  // namespace klondike
