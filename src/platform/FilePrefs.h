#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MemoryPrefs.h"

namespace engine {

// Preferences kept in one JSON object file, loaded at construction and
// written through on every change (only on a change: loading never writes).
// A stored value that cannot be read is logged and read as absent for its
// key alone. A file that is not a JSON object at all is set aside and read as
// a first start; a file that exists but cannot be read is left alone and the
// run goes on without saving. A failed write keeps the value in memory.
// Temp files that a crash during a save left behind are removed at load.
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
    // False when the file could not be read: changes are then kept in memory only.
    bool Saving() const { return saving_; }

    // The store a file with this content holds; nullopt when it is not a JSON
    // object. Members that are not ints (fitting in int) or strings are left
    // out and their keys added to *unreadable.
    static std::optional<MemoryPrefs> Parse(std::string_view text, std::vector<std::string>* unreadable = nullptr);
    // The file content that stores values (compact JSON; invalid UTF-8 in a
    // text is replaced rather than failing the save).
    static std::string Serialize(MemoryPrefs& values);

    static constexpr const char* kCorruptLine = "FilePrefs: preferences file is corrupt, starting empty";
    static constexpr const char* kUnreadableLine =
        "FilePrefs: preferences file is unreadable, running without saving";
    static constexpr const char* kBadValuePrefix = "FilePrefs: a stored value cannot be read, using its default: ";
    static constexpr const char* kSetAsideFailedLine = "FilePrefs: could not set the bad preferences file aside";
    static constexpr const char* kSaveFailedLine = "FilePrefs: could not save preferences";

private:
    void Load();
    void SetAside();
    void Save();

    std::string path_;
    MemoryPrefs values_;
    bool saving_ = true;
};

}  // namespace engine
