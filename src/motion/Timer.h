#pragma once
#include <functional>

namespace klondike {

// A fire-and-forget delay on the shared animator: constructing one starts it,
// and the object may be dropped at once. It cannot be stopped.
class Timer {
public:
    Timer(float time, std::function<void()> finishAction);
};

}  // namespace klondike
