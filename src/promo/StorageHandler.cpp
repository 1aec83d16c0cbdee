/*
 * Saves and loads JSON values as text files, with the name checked before any file is touched.
 * SaveData serializes through JsonText::Dump, and LoadData goes from existence to size to reading
 * to parsing, giving up at the first step that fails.
 */
#include "promo/StorageHandler.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"
#include "promo/JsonText.h"

namespace klondike::StorageUtilities {

namespace {
constexpr const char* kExtension = ".bin";
}  // namespace

bool StorageHandler::IsPlainName(const std::string& fileName) {
    if (fileName.empty() || fileName.size() > 100) return false;
    // With no dot or separator allowed, a name can neither hold a path nor bring its own
    // extension: "App_Data" passes, "../x" does not.
    return std::all_of(fileName.begin(), fileName.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

bool StorageHandler::SaveData(const nlohmann::ordered_json& objectToSave, const std::string& fileName) {
    if (!IsPlainName(fileName)) {
        engine::Log::Error(kBadNameLine);
        return false;
    }
    if (!engine::Files::Current().WriteAllText(fileName + kExtension, JsonText::Dump(objectToSave))) {
        engine::Log::Error(kWriteFailedLine);
        return false;
    }
    return true;
}

std::optional<nlohmann::ordered_json> StorageHandler::LoadData(const std::string& fileName) {
    if (!IsPlainName(fileName)) {
        engine::Log::Error(kBadNameLine);
        return std::nullopt;
    }
    auto& files = engine::Files::Current();
    std::string name = fileName + kExtension;
    if (!files.Exists(name)) return std::nullopt;
    // Measured before reading: the folder is the player's, and anything may be there.
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, so a file that
    // vanishes after the Exists check ends in the log line below.
    auto size = std::filesystem::file_size(std::filesystem::path(files.PersistentDataPath()) / name, ec);
    if (ec || size > kMaxFileBytes) {
        engine::Log::Error(kTooLargeLine);
        return std::nullopt;
    }
    auto text = files.ReadAllText(name);
    if (!text) return std::nullopt;  // Files has logged why
    auto parsed = JsonText::Parse(*text);
    // SaveData writes a value of whatever kind it is given, but only an array can be loaded back;
    // an object saved here would be refused.
    if (!parsed || !parsed->is_array()) {
        engine::Log::Error(kNotArrayLine);
        return std::nullopt;
    }
    return parsed;
}

}  // namespace klondike::StorageUtilities
