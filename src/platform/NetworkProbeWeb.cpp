#include <emscripten.h>

#include "platform/Network.h"

namespace engine {

// A browser has no interface list for a page; navigator.onLine is what it
// offers (false means surely offline, true only possibly online, as on the
// desktop). Node (the automation build) has no navigator and is online.
bool Network::SystemReachable() {
    return EM_ASM_INT({ return typeof navigator === "undefined" || navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace engine
