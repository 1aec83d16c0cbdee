#include "ads/AdEventQueue.h"

#include "platform/Time.h"

namespace engine {

namespace {
// Leaves room for float rounding in due - now.
constexpr float kClockSlack = 1.0f;
}  // namespace

void AdEventQueue::Post(Action action, float delaySeconds) {
    pending_.push_back({std::move(action), Time::unscaledTime + delaySeconds, delaySeconds});
}

bool AdEventQueue::IsDue(const Item& item) {
    // A due time further ahead than the item's own delay means the clock was
    // reset (a new run) since it was posted: it is due now rather than never.
    return item.due <= Time::unscaledTime || item.due - Time::unscaledTime > item.delay + kClockSlack;
}

void AdEventQueue::Deliver() {
    std::deque<Item> batch;
    batch.swap(pending_);
    std::deque<Item> later;
    for (Item& item : batch) {
        if (!IsDue(item)) later.push_back(std::move(item));
        else if (item.action) item.action();
    }
    // The items not yet due go back ahead of anything posted meanwhile.
    for (auto it = later.rbegin(); it != later.rend(); ++it) pending_.push_front(std::move(*it));
}

}  // namespace engine
