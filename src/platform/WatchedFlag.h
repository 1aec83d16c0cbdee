#pragma once
#include <cstdint>

#include "platform/Watched.h"

namespace engine {

// The flags that decide what a pointer hits (raycastTarget, blocksRaycasts):
// a resting mouse's hit is kept while none of them changes.
struct HitFlagChanges {
    static inline uint64_t changes = 0;
};
using WatchedFlag = Watched<bool, HitFlagChanges>;

}  // namespace engine
