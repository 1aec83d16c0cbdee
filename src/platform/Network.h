#pragma once

struct ifaddrs;

namespace engine {

// Whether the internet could be reached: some network interface other than
// loopback is up with an address (in a browser: navigator.onLine). A setting
// (the --offline option) forces it off.
class Network {
public:
    virtual ~Network() = default;

    virtual bool IsReachable() const;
    void SetForcedOffline(bool offline) { forcedOffline_ = offline; }
    bool ForcedOffline() const { return forcedOffline_; }

    // True when the list (as getifaddrs gives it) holds an interface that is
    // up, not loopback, and has an IPv4 or IPv6 address.
    static bool AnyInterfaceUp(const ifaddrs* list);

    static Network& Current();
    // Makes network the current one (not owned); nullptr restores the default.
    static void SetCurrent(Network* network);

private:
    // What the system says (NetworkProbe.cpp: the interfaces; NetworkProbeWeb.cpp: the browser).
    static bool SystemReachable();

    bool forcedOffline_ = false;
};

}  // namespace engine
