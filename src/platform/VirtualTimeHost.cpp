/*
 * Sleeps without waiting, by jumping the clock to the sleep's end.
 */
#include "platform/VirtualTimeHost.h"

#include <algorithm>

namespace engine {

void VirtualTimeHost::WaitForEvent(double seconds) {
    double wakeAt = now_ + std::max(seconds, 0.0);
    // An arrival already reached no longer shortens later sleeps.
    if (arrival_ && *arrival_ > now_) wakeAt = std::min(wakeAt, *arrival_);
    now_ = std::max(now_, wakeAt);
}

}  // namespace engine
