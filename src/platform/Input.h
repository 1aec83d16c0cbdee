#pragma once
#include <deque>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// One pointer event in scene units (pixels, origin bottom left, y up).
struct PointerEvent {
    // Leave: the mouse went out of the window (it points at nothing now).
    enum class Kind { Down, Move, Up, Leave } kind;
    glm::vec2 position{0};
    int touchId = 0;
    // From a mouse: it stays over what it points at between presses, so
    // controls may show a hover state; a lifted finger points at nothing.
    bool mouse = false;
};

// The pointer as the game sees it. The window and the simulated pointer push
// raw events at any time; they are queued and handed out in the input phase of
// the next frame that runs, in the order they arrived.
class Input {
public:
    // Queues an event for the next input phase.
    static void Push(PointerEvent event);

    // Called once per frame by the event system at the start of its input
    // phase: takes the queued events that count (every touch with multi-touch
    // on, touch 0 only with it off), updates the primary pointer's held state
    // and the "down this frame" flag.
    static std::vector<PointerEvent> BeginFrame();

    // The primary pointer went down in this frame's input phase.
    static bool PrimaryPointerDownThisFrame() { return downThisFrame_; }
    // The primary pointer is held down.
    static bool PointerHeld() { return held_; }
    // Where the primary pointer was last seen.
    static glm::vec2 PointerPosition() { return position_; }
    // Events waiting for the next input phase.
    static size_t PendingCount() { return queue_.size(); }

    // While held back, the input phase hands out nothing and the queue
    // waits: frames that replay time in which no input had arrived yet.
    static void SetHeldBack(bool held) { heldBack_ = held; }
    static bool heldBack() { return heldBack_; }

    // Off: only the first touch (touchId 0) counts; other touches are dropped.
    // On: every touch is handed out; the primary pointer is whichever went
    // down first, and the event system follows it alone.
    static inline bool multiTouchEnabled = false;

    // The oldest events are dropped beyond this many waiting.
    static constexpr size_t kMaxQueued = 4096;

    // Back to a fresh state (tests).
    static void Reset();

private:
    static bool Counts(const PointerEvent& event);
    static void Track(const PointerEvent& event);

    static inline std::deque<PointerEvent> queue_;
    static inline bool downThisFrame_ = false;
    static inline bool heldBack_ = false;
    static inline bool held_ = false;
    static inline glm::vec2 position_{0};
    static inline int primaryTouch_ = -1;  // the touch holding the pointer down; -1 when up
};

}  // namespace engine
