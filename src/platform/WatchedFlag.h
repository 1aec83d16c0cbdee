#pragma once
#include <cstdint>

namespace engine {

// A bool field whose every change is counted in one tally shared by all of
// them, so that a cache of answers depending on such flags (what a resting
// mouse is over) can tell that they still hold. Reads and writes as a bool.
class WatchedFlag {
public:
    WatchedFlag(bool value = false) : value_(value) {}  // NOLINT: stands in for a plain bool
    WatchedFlag(const WatchedFlag&) = default;
    WatchedFlag& operator=(const WatchedFlag& other) { return *this = bool(other); }
    WatchedFlag& operator=(bool value) {
        if (value != value_) ++changes_;
        value_ = value;
        return *this;
    }
    operator bool() const { return value_; }  // NOLINT: stands in for a plain bool

    // How many times any watched flag has changed.
    static uint64_t Changes() { return changes_; }

private:
    bool value_;
    static inline uint64_t changes_ = 0;
};

}  // namespace engine
