// The preferences file is read back from disk where anything may have
// happened to it: parsing never crashes, and a file that is accepted saves
// to a file that reads back as the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/FilePrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::FilePrefs::Parse(text);
    if (!parsed) return 0;
    auto reread = engine::FilePrefs::Parse(engine::FilePrefs::Serialize(*parsed));
    if (!reread || reread->ToJson() != parsed->ToJson()) std::abort();
    // Every value reads back through the typed getters as the JSON says.
    const nlohmann::json json = parsed->ToJson();
    for (const auto& [key, value] : json.items()) {
        if (value.is_number_integer() && parsed->GetInt(key, 1) != value.get<int>()) std::abort();
        if (value.is_string() && parsed->GetString(key, "\x01") != value.get<std::string>()) std::abort();
    }
    return 0;
}
