/*
 * Takes the system's interface list, scans it once and frees it; failure means unreachable.
 */
#include <ifaddrs.h>

#include "platform/Network.h"

namespace engine {

bool Network::SystemReachable() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool up = AnyInterfaceUp(list);
    ::freeifaddrs(list);
    return up;
}

}  // namespace engine
