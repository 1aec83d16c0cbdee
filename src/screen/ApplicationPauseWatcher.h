#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"

namespace klondike {

// Relays the application's pause to registered callbacks (not its resume).
class ApplicationPauseWatcher : public engine::Component {
public:
    using Callback = std::function<void()>;
    static int RegisterOnAppPauseCB(Callback callback);  // returns an id for unregistering
    static void UnregisterOnAppPauseCB(int id);
    static void OnApplicationPause(bool paused);
    static void Clear();

private:
    static inline std::vector<std::pair<int, Callback>> OnAppPauseCB;
    static inline int nextId = 1;
};

}  // namespace klondike
