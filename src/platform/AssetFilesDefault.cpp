#include "platform/AssetFiles.h"

namespace engine {

AssetFiles& AssetFiles::Default() {
    // Every file the game has is installed beside it.
    static AssetFiles defaultFiles;
    return defaultFiles;
}

}  // namespace engine
