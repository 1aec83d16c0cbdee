#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/MemoryPrefs.h"

namespace engine {

// Preferences kept in one JSON object file, loaded at construction and
// written through on every change. A corrupt file is set aside and read as a
// first start; a failed write keeps the value in memory.
class FilePrefs : public Prefs {
public:
    explicit FilePrefs(std::string path);

    int GetInt(const std::string& key, int defaultValue = 0) override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    nlohmann::json ToJson() override;

    const std::string& Path() const { return path_; }

    // The store a file with this content holds; nullopt when it is not a flat
    // JSON object of ints and strings.
    static std::optional<MemoryPrefs> Parse(std::string_view text);
    // The file content that stores values (compact JSON; invalid UTF-8 in a
    // text is replaced rather than failing the save).
    static std::string Serialize(MemoryPrefs& values);

    static constexpr const char* kCorruptLine = "FilePrefs: preferences file is corrupt, starting empty";
    static constexpr const char* kUnreadableLine = "FilePrefs: preferences file is unreadable, starting empty";
    static constexpr const char* kSetAsideFailedLine = "FilePrefs: could not set the bad preferences file aside";
    static constexpr const char* kSaveFailedLine = "FilePrefs: could not save preferences";

private:
    void Load();
    void SetAside();
    void Save();

    std::string path_;
    MemoryPrefs values_;
};

}  // namespace engine
