/*
 * Measures frame time as the gap between successive Tick calls.
 */
#include "platform/Clock.h"

namespace engine {

double RealClock::Tick() {
    auto now = std::chrono::steady_clock::now();
    // No earlier reading exists to subtract yet.
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

}  // namespace engine
