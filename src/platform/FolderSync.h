#pragma once
#include <string>

namespace engine {

// Makes the entries of a folder (a file just renamed into it) durable. On the
// desktop that is an fsync of the folder; in a browser the files live in
// memory and this writes them through to the page's IndexedDB store.
class FolderSync {
public:
    // False (errno set) when the folder could not be made durable.
    static bool Sync(const std::string& folder);
};

}  // namespace engine
