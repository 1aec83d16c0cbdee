#include "platform/EventSystem.h"

#include <cmath>
#include <cstring>

#include "platform/Canvas.h"
#include "platform/EventHandlers.h"
#include "platform/FrameLoop.h"
#include "platform/Graphic.h"
#include "platform/GroupFader.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace engine {

namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Whether the node's world quad, seen along z, holds the point. A quad turned
// edge-on (90 degrees about x or y) has no area and holds nothing; a mirrored
// one (winding reversed) still counts.
bool QuadHolds(const Node& node, glm::vec2 point) {
    auto corners3 = node.GetWorldCorners();
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = glm::vec2(corners3[i]);
    float area = 0.5f * Cross(c[2] - c[0], c[3] - c[1]);
    float diagonals = glm::length(c[2] - c[0]) * glm::length(c[3] - c[1]);
    if (std::fabs(area) <= 1e-4f * diagonals || diagonals == 0.0f) return false;
    float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 edge = c[(i + 1) % 4] - c[i];
        // A small tolerance, relative to the edge, keeps shared edges hittable.
        if (sign * Cross(edge, point - c[i]) < -1e-4f * glm::length(edge)) return false;
    }
    return true;
}

bool Hittable(const Graphic& graphic, glm::vec2 point) {
    // The faders above are looked up only for the few graphics under the point.
    return graphic.raycastTarget && graphic.isActiveAndEnabled() && QuadHolds(*graphic.node(), point) &&
           GroupFader::EffectiveBlocksRaycasts(graphic.node());
}

// The nearest node at or above from with an active, enabled component implementing I.
template <class I>
Node* HandlerNode(Node* from) {
    for (Node* n = from; n; n = n->parent())
        for (auto& c : n->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return n;
    return nullptr;
}

// Calls every active, enabled handler of I on the node. The handlers are
// gathered first: a call may add components or destroy the node.
template <class I, class F>
void Execute(Node* node, F&& call) {
    if (!node) return;
    std::vector<Weak<Component>> handlers;
    for (auto& c : node->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    for (auto& weak : handlers)
        if (Component* c = weak.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
}
}  // namespace

EventSystem::EventSystem(Scene& scene) : scene_(scene) {}

EventSystem::~EventSystem() {
    *alive_ = false;
    if (current_ == this) current_ = nullptr;
}

void EventSystem::Install(FrameLoop& loop) {
    std::weak_ptr<bool> alive = alive_;
    loop.AddInputHook([this, alive] {
        if (auto on = alive.lock(); on && *on) Process();
    });
}

void EventSystem::Process() {
    const auto& events = Input::BeginFrame();
    for (const PointerEvent& event : events) Handle(event);
    if (!events.empty()) restingHitFor_ = {};
    // Panels open and close under a resting mouse: look again in a frame
    // that shows when anything the hit depends on changed, not in the frames
    // that replay slept time with the input held back (no pointer moved
    // then; they are not drawn).
    if (hovering_ && !pressed_ && !Input::heldBack()) {
        const auto key = RestingHitKey();
        if (key == restingHitFor_) return;
        hitNode_ = Raycast(data_.position);
        restingHitFor_ = key;
    }
}

std::array<uint64_t, 4> EventSystem::RestingHitKey() const {
    uint64_t position = 0;
    static_assert(sizeof(data_.position) == sizeof(position));
    std::memcpy(&position, &data_.position, sizeof position);
    // Never all zero, which stands for "not worked out".
    return {position, Canvas::DrawOrderVersion(scene_) + 1, Node::PlacementStamp(), WatchedFlag::Changes()};
}

bool EventSystem::IsPointerOver(const Node* node) const {
    if (!node || (!pressed_ && !hovering_)) return false;
    for (const Node* n = hitNode_.Get(); n; n = n->parent())
        if (n == node) return true;
    return false;
}

bool EventSystem::IsPressing(const Node* node) const {
    return node && pressed_ && !data_.dragging && clickNode_.Get() == node;
}

std::vector<Node*> EventSystem::RaycastAll(glm::vec2 point) const {
    std::vector<Node*> hits;
    auto graphics = Canvas::GraphicsInDrawOrder(scene_);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!Hittable(*graphic, point)) continue;
        // A node with two graphics is one hit.
        if (hits.empty() || hits.back() != graphic->node()) hits.push_back(graphic->node());
    }
    return hits;
}

Node* EventSystem::Raycast(glm::vec2 point) const {
    // The topmost hit alone: the graphics below it need not be looked at.
    const auto& graphics = Canvas::GraphicsInDrawOrder(scene_);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (Hittable(**it, point)) return (*it)->node();
    return nullptr;
}

void EventSystem::Handle(const PointerEvent& event) {
    // One pointer: while a touch is down, the other touches do nothing.
    if (pressed_ && event.touchId != pressTouch_) return;
    hovering_ = event.mouse;
    switch (event.kind) {
    case PointerEvent::Kind::Down:
        // A press without a release before it (a lost up): finish that gesture first.
        if (pressed_) Release(data_.position);
        pressTouch_ = event.touchId;
        Press(event.position);
        break;
    case PointerEvent::Kind::Move:
        Move(event.position);
        break;
    case PointerEvent::Kind::Up:
        if (pressed_) Release(event.position);
        else data_.position = event.position;
        if (!event.mouse) hitNode_.Reset();
        break;
    case PointerEvent::Kind::Leave:
        // A press held out of the window still ends with its release.
        hovering_ = false;
        if (!pressed_) hitNode_.Reset();
        break;
    }
}

void EventSystem::MoveTo(glm::vec2 position) {
    data_.delta = position - data_.position;
    data_.position = position;
    hitNode_ = Raycast(position);
}

PointerEventData EventSystem::Data() const {
    PointerEventData data = data_;
    data.pointerPress = pressNode_.Get();
    data.pointerDrag = dragNode_.Get();
    data.pointerCurrentRaycast = hitNode_.Get();
    return data;
}

void EventSystem::Press(glm::vec2 position) {
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = position;
    Node* hit = Raycast(position);
    hitNode_ = hit;
    Node* downNode = HandlerNode<IPointerDownHandler>(hit);
    clickNode_ = HandlerNode<IPointerClickHandler>(hit);
    dragNode_ = HandlerNode<IDragHandler>(hit);
    pressNode_ = downNode ? downNode : clickNode_.Get();
    pressed_ = true;
    Execute<IPointerDownHandler>(downNode, [&](IPointerDownHandler& h) { h.OnPointerDown(Data()); });
}

void EventSystem::Move(glm::vec2 position) {
    if (!pressed_) {
        data_.position = position;
        if (hovering_) hitNode_ = Raycast(position);
        return;
    }
    MoveTo(position);
    if (!data_.dragging && dragNode_ && glm::length(position - data_.pressPosition) > dragThreshold) BeginDrag();
    if (data_.dragging) Execute<IDragHandler>(dragNode_.Get(), [&](IDragHandler& h) { h.OnDrag(Data()); });
}

void EventSystem::BeginDrag() {
    data_.dragging = true;
    PointerEventData begin = Data();
    begin.position = data_.pressPosition;
    Execute<IBeginDragHandler>(dragNode_.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
}

void EventSystem::Release(glm::vec2 position) {
    MoveTo(position);
    Node* hit = hitNode_.Get();
    if (data_.dragging) {
        // The drop first: the pile takes the card before the card's end of
        // drag decides where it flies.
        Execute<IDropHandler>(HandlerNode<IDropHandler>(hit), [&](IDropHandler& h) { h.OnDrop(Data()); });
        Execute<IEndDragHandler>(dragNode_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(Data()); });
    } else if (Node* click = HandlerNode<IPointerClickHandler>(hit); click && click == clickNode_.Get()) {
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(Data()); });
    }
    Clear();
}

void EventSystem::Clear() {
    pressed_ = false;
    data_.dragging = false;
    pressNode_.Reset();
    clickNode_.Reset();
    dragNode_.Reset();
}

}  // namespace engine
