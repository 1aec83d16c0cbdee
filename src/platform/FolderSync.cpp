/*
 * Makes a folder's entries durable by opening it read-only and calling fsync on the descriptor.
 */
#include "platform/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

bool FolderSync::Sync(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace engine
