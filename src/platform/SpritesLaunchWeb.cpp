#include "platform/Sprites.h"

namespace engine {

// The page is built without threads: a thread that cannot start would leave
// std::async waiting for it for ever, so the decode waits for the renderer.
std::launch Sprites::DecodeLaunch() { return std::launch::deferred; }

}  // namespace engine
