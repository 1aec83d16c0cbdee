#pragma once
#include "platform/Routine.h"

namespace klondike {

// Identifies one running tween for TweenAnimator::Kill. A default-constructed
// handle is null and names no tween.
struct TweenHandle {
    engine::RoutineHandle routine;

    explicit operator bool() const { return bool(routine); }
    bool operator==(const TweenHandle&) const = default;
};

}  // namespace klondike
