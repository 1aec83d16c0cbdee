#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent data folder. Every name is relative to it; absolute names
// and ".." components are refused, since some names are built from
// downloaded ids.
class Files {
public:
    // $XDG_DATA_HOME/<name>, else $HOME/.local/share/<name>, named by ProgramIdentity.
    static std::string DefaultDataFolder();

    // Uses folder, creating it (and its parents) when missing.
    explicit Files(std::string folder);

    const std::string& PersistentDataPath() const { return folder_; }

    bool Exists(const std::string& relative) const;
    std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& relative) const;
    // Replaces the file atomically, creating its subfolders.
    bool WriteAllBytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    std::optional<std::string> ReadAllText(const std::string& relative) const;
    bool WriteAllText(const std::string& relative, std::string_view text);

    // True for a name that stays inside the folder: not empty, not absolute,
    // no ".." component, no NUL.
    static bool IsSafeRelative(std::string_view relative);

    // The data folder game code uses; the default folder until SetCurrent.
    static Files& Current();
    // Makes files the current one (not owned); nullptr restores the default.
    static void SetCurrent(Files* files);

    static constexpr const char* kCreateFailedLine = "Files: could not create the data folder";
    static constexpr const char* kBadNameLine = "Files: refused a name outside the data folder";
    static constexpr const char* kReadFailedLine = "Files: could not read a file";
    static constexpr const char* kWriteFailedLine = "Files: could not write a file";

private:
    std::optional<std::string> Resolve(const std::string& relative) const;
    std::optional<std::string> Read(const std::string& relative) const;
    bool Write(const std::string& relative, std::string_view data);

    std::string folder_;
};

}  // namespace engine
