#include "platform/FontFinder.h"

namespace engine {

// Looked up once: fontconfig's first query reads its whole cache.
const std::string& FontFinder::Regular() {
    static const std::string path = Find(kRegularPattern);
    return path;
}

const std::string& FontFinder::Bold() {
    static const std::string path = Find(kBoldPattern);
    return path;
}

}  // namespace engine
