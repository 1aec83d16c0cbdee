#pragma once
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Input.h"
#include "platform/PointerEventData.h"
#include "platform/Weak.h"

namespace engine {

class FrameLoop;
class Node;
class Scene;

// Turns the one pointer's raw events into taps, drags and drops on the
// scene's nodes. In each frame's input phase it takes what Input queued and
// delivers, per event of the touch that pressed (others are ignored until it
// is released):
//   press    - OnPointerDown above the hit; the click and drag handlers above
//              the hit are remembered;
//   move     - once more than dragThreshold from the press (with a drag
//              handler), OnBeginDrag at the press position, then OnDrag on
//              this and every later move;
//   release  - after a drag: OnDrop above the node under the pointer first,
//              then OnEndDrag on the dragged node; without a drag: OnPointerClick
//              if the click handler above the hit is the one pressed.
class EventSystem {
public:
    explicit EventSystem(Scene& scene);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The one the game and the automation driver use.
    static EventSystem* current() { return current_; }
    static void SetCurrent(EventSystem* system) { current_ = system; }

    // Delivers the queued input in the loop's input phase from now on. The
    // hook does nothing once this event system is gone.
    void Install(FrameLoop& loop);
    // One input phase: takes Input's events and delivers them.
    void Process();

    // Every node whose graphic is under the point, top-most first.
    std::vector<Node*> RaycastAll(glm::vec2 point) const;
    // The top-most of those, or null.
    Node* Raycast(glm::vec2 point) const;

    // Scene pixels the pointer must move, pressed, before a drag begins.
    float dragThreshold = 10.0f;
    bool pressed() const { return pressed_; }
    bool dragging() const { return data_.dragging; }

    // What controls draw their pressed and hover states from. The pointer is
    // over node when the top-most hit under it is node or lies below it; a
    // lifted finger is over nothing, a mouse stays where it is.
    bool IsPointerOver(const Node* node) const;
    // node took the press now held as its click handler (no drag begun).
    bool IsPressing(const Node* node) const;

    // Everything those two answers come from: while it stays the same, so do they.
    struct PointerState {
        bool pressed = false, hovering = false, dragging = false;
        const Node* hit = nullptr;
        const Node* click = nullptr;
        bool operator==(const PointerState&) const = default;
    };
    PointerState pointerState() const {
        return {pressed_, hovering_, data_.dragging, hitNode_.Get(), clickNode_.Get()};
    }

private:
    void Handle(const PointerEvent& event);
    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);
    void BeginDrag();
    void MoveTo(glm::vec2 position);
    void Clear();
    // data_ with the remembered nodes as they are now (null when gone).
    PointerEventData Data() const;

    static inline EventSystem* current_ = nullptr;

    Scene& scene_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    PointerEventData data_;
    bool pressed_ = false;
    bool hovering_ = false;  // a mouse is in the window, pressed or not
    int pressTouch_ = 0;
    Weak<Node> pressNode_, clickNode_, dragNode_, hitNode_;
    // What the resting mouse's hit was last worked out for: the position,
    // the draw order, the placements and the watched flags then.
    std::array<uint64_t, 4> restingHitFor_{};
    std::array<uint64_t, 4> RestingHitKey() const;
};

}  // namespace engine
