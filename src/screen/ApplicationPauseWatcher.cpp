/*
 * Keeps one static list of callbacks, each under an id from a rising counter, and runs them in
 * registration order on a pause.
 */
#include "screen/ApplicationPauseWatcher.h"

#include <algorithm>

namespace klondike {

int ApplicationPauseWatcher::RegisterOnAppPauseCB(Callback callback) {
    int id = nextId++;
    OnAppPauseCB.emplace_back(id, std::move(callback));
    return id;
}

void ApplicationPauseWatcher::UnregisterOnAppPauseCB(int id) {
    std::erase_if(OnAppPauseCB, [id](const auto& entry) { return entry.first == id; });
}

void ApplicationPauseWatcher::OnApplicationPause(bool paused) {
    if (!paused) return;
    // From a copy: a callback may register or unregister others.
    auto callbacks = OnAppPauseCB;
    // A callback registered during this loop first runs at the next pause.
    for (auto& [id, callback] : callbacks)
        if (callback) callback();
}

// The id counter goes on, so an old id cannot match a later registration.
void ApplicationPauseWatcher::Clear() { OnAppPauseCB.clear(); }

}  // namespace klondike
