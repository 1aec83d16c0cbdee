// The preferences file is read back from disk where anything may have
// happened to it: parsing never crashes; each member of an accepted object
// either becomes a value or is named as unreadable (never both, never
// neither); and the values save to a file that reads back as the same values.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FilePrefs.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> unreadable;
    auto parsed = engine::FilePrefs::Parse(text, &unreadable);
    if (!parsed) {
        Check(unreadable.empty());
        return 0;
    }
    const nlohmann::json json = parsed->ToJson();
    const std::set<std::string> bad(unreadable.begin(), unreadable.end());
    Check(bad.size() == unreadable.size());
    auto original = nlohmann::json::parse(text, nullptr, false);
    Check(original.is_object());
    for (const auto& [key, value] : original.items()) Check(json.contains(key) != (bad.count(key) == 1));

    std::vector<std::string> again;
    auto reread = engine::FilePrefs::Parse(engine::FilePrefs::Serialize(*parsed), &again);
    Check(reread && again.empty() && reread->ToJson() == json);
    // Every value reads back through the typed getters as the JSON says.
    for (const auto& [key, value] : json.items()) {
        if (value.is_number_integer()) Check(parsed->GetInt(key, 1) == value.get<int>());
        if (value.is_string()) Check(parsed->GetString(key, "\x01") == value.get<std::string>());
    }
    return 0;
}
