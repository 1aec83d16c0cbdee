#include "platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {
Network* current = nullptr;
}  // namespace

bool Network::IsReachable() const { return !forcedOffline_ && SystemReachable(); }

bool Network::AnyInterfaceUp(const ifaddrs* list) {
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        // Every interface also has an AF_PACKET entry; only an IP address
        // means it could carry traffic.
        if (!entry->ifa_addr) continue;
        int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

Network& Network::Current() {
    if (current) return *current;
    static Network defaultNetwork;
    return defaultNetwork;
}

void Network::SetCurrent(Network* network) { current = network; }

}  // namespace engine
