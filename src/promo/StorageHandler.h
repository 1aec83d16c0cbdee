#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace klondike::StorageUtilities {

// Keeps a JSON value as a file in the persistent data folder: fileName +
// ".bin", holding compact UTF-8 JSON text (no binary content, whatever the
// extension says).
class StorageHandler {
public:
    // Writes objectToSave, replacing the file whole. False (and a log line)
    // when the name is refused or the file cannot be written.
    static bool SaveData(const nlohmann::ordered_json& objectToSave, const std::string& fileName);
    // The stored array; nullopt when the file does not exist, and (with a log
    // line) when it is too large or does not hold a JSON array.
    static std::optional<nlohmann::ordered_json> LoadData(const std::string& fileName);

    // Only plain names: letters, digits, '_' and '-'.
    static bool IsPlainName(const std::string& fileName);
    static constexpr size_t kMaxFileBytes = 4u << 20;  // as JsonText::kMaxBytes

    static constexpr const char* kBadNameLine = "StorageHandler: refused a file name";
    static constexpr const char* kWriteFailedLine = "StorageHandler: could not save the data";
    static constexpr const char* kNotArrayLine = "StorageHandler: the stored data is not a JSON array";
    static constexpr const char* kTooLargeLine = "StorageHandler: the stored data is too large or unreadable";
};

}  // namespace klondike::StorageUtilities
