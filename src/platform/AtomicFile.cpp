#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/FolderSync.h"
#include "platform/Log.h"

namespace engine {
namespace {

void LogFailure(const char* step, const std::string& path, int err) {
    Log::Warning(std::string("AtomicFile: ") + step + " failed for " + path + ": " + std::strerror(err));
}

bool WriteFully(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempRandomLength = 6;  // mkostemp's XXXXXX

// Writes data into a fresh temp file beside path and makes it durable.
// Returns the temp file's name, or an empty string (nothing left behind).
std::string WriteTemp(const std::string& path, std::string_view data) {
    std::string name = path + std::string(kTempInfix) + std::string(kTempRandomLength, 'X');
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        LogFailure("create temp", path, errno);
        return {};
    }
    name.assign(buffer.data());
    const char* step = nullptr;
    if (!WriteFully(fd, data)) step = "write";
    else if (::fsync(fd) != 0) step = "fsync";
    int err = errno;
    // close can report a deferred write error (NFS, quota), so it counts too.
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (step) {
        LogFailure(step, path, err);
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

}  // namespace

std::string AtomicFile::FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool AtomicFile::Write(const std::string& path, std::string_view data) {
    std::string temp = WriteTemp(path, data);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        LogFailure("rename", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename itself may be lost in a crash even though the
    // data blocks are on disk; the new file is in place either way, so a
    // failure here is only reported.
    if (!FolderSync::Sync(FolderOf(path))) LogFailure("folder fsync", path, errno);
    return true;
}

bool AtomicFile::IsTempName(std::string_view name, std::string_view base) {
    if (name.size() != base.size() + kTempInfix.size() + kTempRandomLength) return false;
    if (name.substr(0, base.size()) != base || name.substr(base.size(), kTempInfix.size()) != kTempInfix)
        return false;
    for (char c : name.substr(base.size() + kTempInfix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int AtomicFile::RemoveLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string base = fs::path(path).filename().string();
    std::error_code ec;
    fs::directory_iterator it(FolderOf(path), ec);
    int removed = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& entry = it->path();
        std::error_code kind;
        if (!IsTempName(entry.filename().string(), base) || !it->is_regular_file(kind)) continue;
        std::error_code gone;
        if (fs::remove(entry, gone)) ++removed;
        else LogFailure("remove leftover", entry.string(), gone.value());
    }
    if (removed > 0) Log::Info("AtomicFile: removed " + std::to_string(removed) + " leftover temp file(s) of " + path);
    return removed;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, int* error) {
    auto fail = [&](int err) -> std::optional<std::string> {
        if (error) *error = err;
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    std::string out;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;  // EISDIR lands here: open succeeds on a folder
            ::close(fd);
            return fail(err);
        }
        out.append(chunk, size_t(n));
    }
    ::close(fd);
    if (error) *error = 0;
    return out;
}

}  // namespace engine
