/*
 * Keeps game data under one folder and turns relative names into paths inside it. The byte and
 * text calls are thin wrappers over Read and Write, which, like Exists, go through Resolve, so a
 * refused name is logged there and reaches no file call. Failures are logged and returned as
 * nullopt or false rather than thrown. Current falls back to a default folder while no other
 * instance is set.
 */
#include "platform/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/ProgramIdentity.h"

namespace engine {
namespace {

Files* current = nullptr;

// An unset or empty HOME falls through to the user database, and without an entry there to the
// working directory.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

std::string Files::DefaultDataFolder() {
    // Relative values are to be ignored, as for any XDG variable.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string& name = ProgramIdentity::Current().folderName;
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + name;
    return HomeFolder() + "/.local/share/" + name;
}

// An empty folder would turn every relative name into one under "/".
Files::Files(std::string folder) : folder_(folder.empty() ? std::string(".") : std::move(folder)) {
    std::error_code error;
    // The error code is what tells failure: create_directories also returns false when the folder
    // already exists. A failure here leaves the object usable, and Write tries to create the
    // folders again.
    std::filesystem::create_directories(folder_, error);
    if (error) {
        Log::Error(kCreateFailedLine);
        Log::Info(folder_ + ": " + error.message());
    }
}

bool Files::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    // The path is later passed on as a C string, which would end at the NUL and name a different
    // file from the one checked.
    if (relative.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Compares whole components, so "..a" passes while "a/.." does not: the first pass sees "a"
    // and sets start to 2, the second sees ".." and refuses. With <=, the empty piece after a
    // trailing slash is visited too, harmlessly.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Files::Resolve(const std::string& relative) const {
    if (!IsSafeRelative(relative)) {
        Log::Error(kBadNameLine);
        return std::nullopt;
    }
    return folder_ + "/" + relative;
}

bool Files::Exists(const std::string& relative) const {
    auto path = Resolve(relative);
    // F_OK asks only for existence, so a folder or a file without read permission counts as well.
    return path && ::access(path->c_str(), F_OK) == 0;
}

std::optional<std::string> Files::Read(const std::string& relative) const {
    auto path = Resolve(relative);
    if (!path) return std::nullopt;
    int error = 0;
    auto data = AtomicFile::Read(*path, &error);
    // A missing file is an ordinary answer (an empty cache), not a failure.
    if (!data && error != ENOENT) {
        Log::Warning(kReadFailedLine);
        Log::Info(*path + ": " + std::strerror(error));
    }
    return data;
}

bool Files::Write(const std::string& relative, std::string_view data) {
    auto path = Resolve(relative);
    if (!path) return false;
    std::error_code error;
    // Subfolders come first because the write needs its folder to exist; if creating them fails,
    // the write is not attempted.
    std::filesystem::create_directories(AtomicFile::FolderOf(*path), error);
    if (error || !AtomicFile::Write(*path, data)) {
        Log::Error(kWriteFailedLine);
        Log::Info(*path);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const std::string& relative) const {
    auto data = Read(relative);
    if (!data) return std::nullopt;
    return std::vector<uint8_t>(data->begin(), data->end());
}

bool Files::WriteAllBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    // The view borrows the vector's memory without a copy and carries its length, so zero bytes
    // are written like any others.
    return Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Files::ReadAllText(const std::string& relative) const { return Read(relative); }

bool Files::WriteAllText(const std::string& relative, std::string_view text) { return Write(relative, text); }

Files& Files::Current() {
    if (current) return *current;
    // Built on the first call made with no current instance, which is when the default folder is
    // created and its name fixed for the run.
    static Files defaultFiles(DefaultDataFolder());
    return defaultFiles;
}

void Files::SetCurrent(Files* files) { current = files; }

}  // namespace engine
