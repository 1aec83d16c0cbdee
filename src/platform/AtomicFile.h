#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe whole-file writes, shared by every service
// that keeps data on disk.
class AtomicFile {
public:
    // Replaces path with data so that a crash at any moment leaves either the
    // old file or the new one: temp file in the same folder, fsync, rename over
    // the old, fsync the folder. On failure the old file is untouched, the temp
    // file is removed, a detail line is logged and false is returned.
    static bool Write(const std::string& path, std::string_view data);

    // The whole content of path, or nullopt with errno's value in *error
    // (ENOENT when there is no such file).
    static std::optional<std::string> Read(const std::string& path, int* error = nullptr);

    // Removes the temp files a crash during Write(path, ...) left behind (our
    // own pattern only: path + ".tmp-" + six letters or digits); the count.
    // Call it before this process writes path: another writer of the same
    // file at the same moment would lose its temp file.
    static int RemoveLeftovers(const std::string& path);
    // True for the name of one of Write's temp files for the file named base.
    static bool IsTempName(std::string_view name, std::string_view base);

    // The folder part of path ("." when it has none), for the fsync after rename.
    static std::string FolderOf(const std::string& path);
};

}  // namespace engine
