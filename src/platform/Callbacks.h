#pragma once
#include <functional>
#include <vector>

namespace engine {

// A list of listeners raised together: a button's click, a toggle's change,
// a switch notification.
template <class... Args>
class Callbacks {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    // Calls every listener in the order added. A listener may add or remove
    // listeners, or destroy the owner: the ones called are those present when
    // Invoke began, from a copy.
    void Invoke(Args... args) const {
        auto listeners = listeners_;
        for (auto& listener : listeners) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
