#include "platform/SiteAssetFiles.h"

namespace engine {

AssetFiles& AssetFiles::Default() {
    // The page's held-back files wait beside it on the site.
    static SiteAssetFiles defaultFiles;
    return defaultFiles;
}

}  // namespace engine
