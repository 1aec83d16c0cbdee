#include "platform/Input.h"

namespace engine {

void Input::Push(PointerEvent event) {
    // Nothing drains the queue without an event system; keep it bounded.
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back(event);
}

bool Input::Counts(const PointerEvent& event) { return multiTouchEnabled || event.touchId == 0; }

// The held state and position follow the primary pointer only: the touch that
// went down while nothing was held, or the hovering mouse (touch 0).
void Input::Track(const PointerEvent& event) {
    bool primary = primaryTouch_ >= 0 ? event.touchId == primaryTouch_
                                      : event.kind == PointerEvent::Kind::Down || event.touchId == 0;
    if (!primary) return;
    position_ = event.position;
    switch (event.kind) {
    case PointerEvent::Kind::Down:
        held_ = true;
        primaryTouch_ = event.touchId;
        downThisFrame_ = true;
        break;
    case PointerEvent::Kind::Up:
        held_ = false;
        primaryTouch_ = -1;
        break;
    case PointerEvent::Kind::Move:
    case PointerEvent::Kind::Leave:
        break;
    }
}

std::vector<PointerEvent> Input::BeginFrame() {
    downThisFrame_ = false;
    std::vector<PointerEvent> delivered;
    if (heldBack_) return delivered;
    // Events pushed while these are handed out wait for the next frame.
    std::deque<PointerEvent> arrived;
    arrived.swap(queue_);
    for (const PointerEvent& event : arrived) {
        if (!Counts(event)) continue;
        Track(event);
        delivered.push_back(event);
    }
    return delivered;
}

void Input::Reset() {
    queue_.clear();
    downThisFrame_ = false;
    heldBack_ = false;
    held_ = false;
    position_ = glm::vec2(0);
    primaryTouch_ = -1;
    multiTouchEnabled = false;
}

}  // namespace engine
