/*
 * Checks how Network decides whether the device is reachable, without depending on the real
 * interfaces of the machine running the tests. InterfaceList builds linked lists of the kind
 * getifaddrs returns, and these are passed straight to the static AnyInterfaceUp. The remaining
 * tests force a Network offline, which gives a known answer anywhere, and swap the shared current
 * instance for a local one and back.
 */
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

#include "platform/Network.h"

namespace engine {
namespace {

// A hand-built interface list in the shape getifaddrs returns. The links
// between entries are made in Head, so a copied list points into itself.
class InterfaceList {
public:
    // Adds one element to each of the three parallel vectors, so an index means the same interface
    // in all of them. A negative family stands for an entry without an address. The name is not
    // copied and has to outlive the list, as the string literals used here do.
    InterfaceList& Add(const char* name, unsigned flags, int family) {
        sockaddr_storage address{};
        address.ss_family = sa_family_t(family < 0 ? AF_UNSPEC : family);
        addresses_.push_back(address);
        ifaddrs entry{};
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        entries_.push_back(entry);
        hasAddress_.push_back(family >= 0);
        return *this;
    }
    // Call this after the last Add: growing a vector moves its elements, which would leave links
    // made earlier dangling. The result is valid until the list is changed or destroyed, and is
    // null for an empty list.
    const ifaddrs* Head() {
        for (size_t i = 0; i < entries_.size(); ++i) {
            entries_[i].ifa_next = i + 1 < entries_.size() ? &entries_[i + 1] : nullptr;
            entries_[i].ifa_addr = hasAddress_[i] ? reinterpret_cast<sockaddr*>(&addresses_[i]) : nullptr;
        }
        return entries_.empty() ? nullptr : &entries_.front();
    }

private:
    std::vector<ifaddrs> entries_;
    std::vector<sockaddr_storage> addresses_;
    std::vector<bool> hasAddress_;
};

constexpr int kNoAddress = -1;

TEST(Network, OnlyAnUpNonLoopbackInterfaceWithAnIpAddressCounts) {
    struct Case {
        const char* what;
        InterfaceList list;
        bool reachable;
    };
    std::vector<Case> cases;
    cases.push_back({"no interfaces", InterfaceList(), false});
    cases.push_back({"loopback only", InterfaceList().Add("lo", IFF_UP | IFF_LOOPBACK, AF_INET).Add(
                                          "lo", IFF_UP | IFF_LOOPBACK, AF_INET6), false});
    cases.push_back({"ethernet down", InterfaceList().Add("eth0", 0, AF_INET), false});
    cases.push_back({"up without an address", InterfaceList().Add("eth0", IFF_UP, kNoAddress), false});
    // An address is present here, but of neither IP family, so a non-null ifa_addr alone is not
    // enough.
    cases.push_back({"up with a link-layer address only", InterfaceList().Add("eth0", IFF_UP, AF_PACKET), false});
    cases.push_back({"ethernet up, IPv4", InterfaceList().Add("eth0", IFF_UP, AF_INET), true});
    cases.push_back({"wifi up, IPv6 only", InterfaceList().Add("wlan0", IFF_UP | IFF_RUNNING, AF_INET6), true});
    cases.push_back({"up interface after loopback and a down one",
                     InterfaceList()
                         .Add("lo", IFF_UP | IFF_LOOPBACK, AF_INET)
                         .Add("eth0", 0, AF_INET)
                         .Add("eth1", IFF_UP, AF_PACKET)
                         .Add("eth1", IFF_UP, AF_INET),
                     true});
    // Taken by non-const reference because Head writes the links into the list.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Network::AnyInterfaceUp(c.list.Head()), c.reachable);
    }
}

TEST(Network, ForcingOfflineWinsOverInterfaces) {
    Network network;
    network.SetForcedOffline(true);
    EXPECT_TRUE(network.ForcedOffline());
    EXPECT_FALSE(network.IsReachable());
}

TEST(NetworkCurrent, CanBeReplacedAndRestored) {
    Network& fallback = Network::Current();
    Network mine;
    mine.SetForcedOffline(true);
    Network::SetCurrent(&mine);
    EXPECT_FALSE(Network::Current().IsReachable());
    // Null brings back the default instance. This has to happen before the local object goes out
    // of scope, or later callers of Current could reach a dead one.
    Network::SetCurrent(nullptr);
    EXPECT_EQ(&Network::Current(), &fallback);
}

}  // namespace
}  // namespace engine
