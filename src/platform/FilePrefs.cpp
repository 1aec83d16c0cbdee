#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Moves from to to unless to exists. RENAME_NOREPLACE makes the check and
// the move one step; filesystems without it get the check-then-rename.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // glibc; the web's libc has no renameat2
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) { Load(); }

int FilePrefs::GetInt(const std::string& key, int defaultValue) { return values_.GetInt(key, defaultValue); }

void FilePrefs::SetInt(const std::string& key, int value) {
    if (values_.Put(key, value)) Save();
}

std::string FilePrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return values_.GetString(key, defaultValue);
}

void FilePrefs::SetString(const std::string& key, const std::string& value) {
    if (values_.Put(key, value)) Save();
}

bool FilePrefs::HasKey(const std::string& key) { return values_.HasKey(key); }

void FilePrefs::DeleteKey(const std::string& key) {
    if (values_.Erase(key)) Save();
}

void FilePrefs::DeleteAll() {
    if (values_.EraseAll()) Save();
}

nlohmann::json FilePrefs::ToJson() { return values_.ToJson(); }

std::optional<MemoryPrefs> FilePrefs::Parse(std::string_view text, std::vector<std::string>* unreadable) {
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return MemoryPrefs::FromJson(json, unreadable);
}

std::string FilePrefs::Serialize(MemoryPrefs& values) {
    return values.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FilePrefs::Load() {
    // Nothing else writes this file while we start, so any temp file of it
    // is one a crash cut short.
    AtomicFile::RemoveLeftovers(path_);
    int error = 0;
    auto text = AtomicFile::Read(path_, &error);
    if (!text) {
        if (error == ENOENT) return;  // a first start
        // The values may all be sound and only out of reach this once
        // (permissions, a failing disk): overwriting would lose them.
        saving_ = false;
        Log::Error(kUnreadableLine);
        Log::Info(path_ + ": " + std::strerror(error));
        return;
    }
    std::vector<std::string> unreadable;
    auto parsed = Parse(*text, &unreadable);
    if (!parsed) {
        Log::Error(kCorruptLine);
        SetAside();
        return;
    }
    for (const std::string& key : unreadable) Log::Warning(kBadValuePrefix + key);
    values_ = std::move(*parsed);
}

// Keeps the bad file for a later look instead of overwriting it with the
// next save; each one gets the next free number.
void FilePrefs::SetAside() {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        if (RenameNoReplace(path_, aside)) {
            Log::Info("FilePrefs: bad file kept as " + aside);
            return;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) break;
    }
    Log::Error(kSetAsideFailedLine);
}

void FilePrefs::Save() {
    if (!saving_) return;  // said once, at load
    if (!AtomicFile::Write(path_, Serialize(values_))) Log::Error(kSaveFailedLine);
}

}  // namespace engine
