#pragma once
#include <cstdint>

#include "platform/Watched.h"

namespace engine {

// The flags that decide what a pointer hits and whether a control answers
// it (raycastTarget, blocksRaycasts, interactable): a resting mouse's hit and
// the controls' states are kept while none of them changes.
struct HitFlagChanges {
    static inline uint64_t changes = 0;
};
using WatchedFlag = Watched<bool, HitFlagChanges>;

}  // namespace engine
