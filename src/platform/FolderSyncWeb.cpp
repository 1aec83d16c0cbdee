#include <emscripten.h>

#include "platform/FolderSync.h"

namespace engine {

// The page's shell (web/shell.html) mounts the data folder on IndexedDB and
// offers klondikeSync: it writes the whole mounted store through, one write
// at a time, and tells the player once if the browser refuses storage
// (private mode) while the game plays on. Without the shell (the node build)
// there is nothing to write through to.
bool FolderSync::Sync(const std::string& folder) {
    EM_ASM({ if (typeof klondikeSync === "function") klondikeSync(UTF8ToString($0)); }, folder.c_str());
    return true;
}

}  // namespace engine
