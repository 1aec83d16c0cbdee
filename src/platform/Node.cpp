/*
 * Keeps a tree of owned nodes consistent while it is switched on and off, rearranged, placed and
 * sized, and passes the resulting callbacks to components. Answers that depend on ancestors
 * (active state, world matrix, rectangle) are cached per node and checked against counters shared
 * by all nodes: a change raises a counter, and the next question works the answer out again
 * through the parent. Code that writes such a field must therefore raise the matching counter
 * before anything asks. Activation changes read the old state first, then make the change, then
 * let PropagateActivation wake or stop components through the scene.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace engine {

namespace {
float NormalizeDegrees(float degrees) {
    if (std::fabs(degrees) < 1e-4f) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
    float yaw = 0, pitch = 0, roll = 0;
    // The extraction returns yaw, pitch, roll, the order QuatFromEuler composes in; the return
    // below puts them back into x, y, z. Normalizing first keeps a quaternion of another length
    // from distorting the matrix.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), yaw, pitch, roll);
    return {NormalizeDegrees(glm::degrees(pitch)), NormalizeDegrees(glm::degrees(yaw)),
            NormalizeDegrees(glm::degrees(roll))};
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, so nothing below reads a half-destroyed parent.
    children_.clear();
    // These lists hold raw pointers to the components, so they go before what they point at.
    typedLists_.clear();
    components_.clear();
}

// ---------------------------------------------------------------- activation

bool Node::activeInHierarchy() const {
    // Asked for every component several times a frame; the answer changes
    // only when some node's activation, parent or scene does.
    if (activeCacheEpoch_ == activationEpoch_) return activeCache_;
    // The parent's answer is cached too: each node looks one step up, not to the root.
    const bool active = activeSelf_ && (parent_ ? parent_->activeInHierarchy() : scene_ != nullptr);
    // Holds for a detached tree too: its root has no scene and answers false, and
    // SetSceneRecursive raises the epoch once a scene is assigned.
    activeCache_ = active;
    activeCacheEpoch_ = activationEpoch_;
    return active;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Has to be read before the flag changes. Under an inactive parent the answer is false before
    // and after, so no enable or disable is delivered.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ++activationEpoch_;
    PropagateActivation(was);
    if (parent_) parent_->NotifyChildrenChanged();
}

// Climbs to the root, so a mark on one node covers everything beneath it.
bool Node::IsDestroyed() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->destroyRequested_) return true;
    return false;
}

void Node::PropagateActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now || !scene_) return;
    if (now) {
        scene_->WakeTree(*this);
        return;
    }
    // Everything below that was running stops: OnDisable, and its routines end.
    std::vector<Weak<Component>> affected;
    // Gathers the components weakly before delivering anything: an OnDisable may add components or
    // move nodes, which would break a loop over the live vectors. One that has died before its
    // turn is skipped.
    Walk([&](Node& n) {
        for (auto& c : n.components_) affected.emplace_back(c.get());
    }, true);
    for (auto& weak : affected) {
        Component* c = weak.Get();
        if (!c) continue;
        scene_->StopRoutinesOf(c);
        scene_->DeliverDisable(*c);
    }
}

// ---------------------------------------------------------------- hierarchy

Node* Node::AddChild(std::unique_ptr<Node> child) {
    assert(child && !child->parent_ && !child->scene_ && "AddChild takes a detached node");
    Node* raw = child.get();
    raw->parent_ = this;
    ++activationEpoch_;
    ++transformEpoch_;
    children_.push_back(std::move(child));
    // The whole subtree needs its scene pointer before WakeTree runs. A detached node was inactive
    // until now, so waking is the only transition that can happen here.
    raw->SetSceneRecursive(scene_);
    if (scene_ && raw->activeInHierarchy()) scene_->WakeTree(*raw);
    NotifyChildrenChanged();
    return raw;
}

Node* Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    ++activationEpoch_;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parent_) {
        // With the same parent, the node only moves to the end of its siblings; a root asked to
        // become a root stays where it is.
        if (newParent) SetAsLastSibling();
        return;
    }
    // IsChildOf counts the node itself, so this also refuses a node as its own parent. Either move
    // would make a loop of nodes that own each other.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent - " + name_ + " cannot go under " + newParent->name_ +
                   ", which lies inside it: move " + newParent->name_ + " out of " + name_ + " first");
        return;
    }
    if (!parent_ && !scene_) {
        Log::Error("SetParent - " + name_ + " is in no scene and its creator owns it: hand it over with " +
                   "AddChild or Scene::AddRoot instead");
        return;
    }
    // World values and the active state are worked out through parent_, so they are read while the
    // old parent is still linked.
    glm::vec3 worldPosition = position();
    glm::quat worldRotation = rotation();
    glm::vec3 worldScale = lossyScale();
    bool was = activeInHierarchy();

    // Carries ownership from one list to the other; erasing the entry without moving it out first
    // would delete this node.
    std::unique_ptr<Node> self;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    assert(it != siblings.end());
    self = std::move(*it);
    siblings.erase(it);
    Node* oldParent = parent_;
    Scene* scene = scene_;

    parent_ = newParent;
    ++activationEpoch_;
    ++transformEpoch_;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        SetSceneRecursive(newParent->scene_);
    } else {
        scene->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        // Position depends on the new parent's matrix but not on this node's own rotation or
        // scale, so the three can be restored one after another.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Scale is divided per axis: a world scale of 2 under a parent scale of 4 gives 0.5. Where
        // the parent's scale is 0, the world scale is taken as the local one.
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
        for (int i = 0; i < 3; ++i)
            localScale_[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
        // localScale_ was written directly, past its setter, so the epoch is raised by hand.
        ++transformEpoch_;
    }
    // Callbacks come last, so they see the node under its new parent and in its final placement.
    PropagateActivation(was);
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (newParent) newParent->NotifyChildrenChanged();
}

// Searches the sibling list; a detached node answers 0, just as a first child does.
int Node::GetSiblingIndex() const {
    if (!parent_) {
        if (!scene_) return 0;
        const auto& roots = scene_->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return int(i);
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int current = GetSiblingIndex();
    // The clamp is what lets SetAsLastSibling pass a huge index.
    int target = std::clamp(index, 0, int(siblings.size()) - 1);
    if (current == target) return;
    auto self = std::move(siblings[current]);
    // The target counts positions after the removal: moving B from 1 to 3 in A B C D leaves A C D,
    // and inserting at 3 gives A C D B.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
    parent_->NotifyChildrenChanged();
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::FindChild(const std::string& name) const {
    for (auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

// A child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over a direct second child. The node itself is not tested.
Node* Node::FindDescendant(const std::string& name) const {
    for (auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// The epoch rises before the callbacks, so a cache keyed on StructureStamp is already out of date
// when a component consults it.
void Node::NotifyChildrenChanged() {
    ++structureEpoch_;
    for (auto& c : components_) c->OnTransformChildrenChanged();
}

// Goes down only to children whose anchors differ: with equal anchors a child's size is its
// sizeDelta alone. The other children still move with the parent, because the raised epoch
// outdates their cached matrices.
void Node::NotifyRectChanged() {
    ++transformEpoch_;
    for (auto& c : components_) c->OnRectTransformDimensionsChange();
    for (auto& child : children_)
        if (child->anchorMin_ != child->anchorMax_) child->NotifyRectChanged();
}

void Node::Walk(const std::function<void(Node&)>& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    // A snapshot: visitors may reparent nodes; nothing is deleted before the frame ends.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        visit(*n);
        // Pushed in reverse so the first sibling is popped first. Children are read after the
        // visit, so ones the visitor adds are walked too. In an active-only walk activeSelf_ is
        // enough, since a node is reached only through ancestors that passed.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            if (includeInactive || (*it)->activeSelf_) stack.push_back(it->get());
    }
}

// ---------------------------------------------------------------- transform

Rect Node::ParentRect() const { return parent_ ? parent_->rect() : Rect{}; }

// The pivot picks a point between the two anchors. For a parent 200 wide with pivot 0.5, its
// rectangle starts at x -100; anchors 0 and 1 with a pivot of 0.25 give -100 + 200 * 0.25 = -50.
// Without a parent the reference is zero.
glm::vec2 Node::AnchorReference() const {
    Rect pr = ParentRect();
    glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.Min() + pr.Size() * anchor;
}

glm::vec3 Node::localPosition() const { return {AnchorReference() + anchoredPosition_, localZ_}; }

// A placement set to what it was is no change: the frame drawn stays good.
void Node::SetLocalPosition(glm::vec3 position) {
    // Undoes localPosition(): with the reference at x -50, a local x of 10 is stored as 60.
    const glm::vec2 anchored = glm::vec2(position) - AnchorReference();
    if (anchored == anchoredPosition_ && position.z == localZ_) return;
    anchoredPosition_ = anchored;
    localZ_ = position.z;
    ++transformEpoch_;
}

void Node::SetLocalRotation(glm::quat rotation) {
    // Kept at unit length, which mat4_cast and the products in rotation() rely on.
    const glm::quat normalized = glm::normalize(rotation);
    if (normalized == localRotation_) return;
    localRotation_ = normalized;
    ++transformEpoch_;
}

void Node::SetLocalScale(glm::vec3 scale) {
    if (scale == localScale_) return;
    localScale_ = scale;
    ++transformEpoch_;
}

glm::vec3 Node::localEulerAngles() const { return EulerFromQuat(localRotation_); }

void Node::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

// A point is scaled first, then turned, then moved, so a node's own scale does not stretch its
// position.
glm::mat4 Node::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition());
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Node::WorldMatrix() const {
    // The epoch is shared, so moving one node outdates every matrix. The recursion refills each
    // ancestor's cache on the way up, and siblings then reuse it.
    if (worldEpoch_ == transformEpoch_) return world_;
    world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
    worldEpoch_ = transformEpoch_;
    return world_;
}

glm::vec3 Node::position() const { return glm::vec3(WorldMatrix()[3]); }

void Node::SetPosition(glm::vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    glm::vec4 local = glm::inverse(parent_->WorldMatrix()) * glm::vec4(world, 1);
    SetLocalPosition(glm::vec3(local));
}

// Multiplies the rotations up the parents instead of taking them from the world matrix, where
// scale is mixed in.
glm::quat Node::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(glm::quat world) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world); }

glm::vec3 Node::eulerAngles() const { return EulerFromQuat(rotation()); }

void Node::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }

// A per-axis product that leaves rotation out, so under a turned parent with uneven scale it only
// approximates the scale in the world matrix.
glm::vec3 Node::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Node::TransformPoint(glm::vec3 local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1)); }

glm::vec3 Node::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1));
}

// ---------------------------------------------------------------- rectangle

void Node::SetAnchorMin(glm::vec2 v) {
    anchorMin_ = v;
    NotifyRectChanged();
}
void Node::SetAnchorMax(glm::vec2 v) {
    anchorMax_ = v;
    NotifyRectChanged();
}
void Node::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    NotifyRectChanged();
}
void Node::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    // The pivot does not affect the size, so the epoch rises without the size callbacks.
    ++transformEpoch_;
}
void Node::SetAnchoredPosition(glm::vec2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    ++transformEpoch_;
}
void Node::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    NotifyRectChanged();
}

// Solves the size formula in rect() for sizeDelta: under a parent 200 wide with anchors 0 and 1, a
// width of 150 needs a sizeDelta of -50.
void Node::SetSize(glm::vec2 size) { SetSizeDelta(size - ParentRect().Size() * (anchorMax_ - anchorMin_)); }

// Moves the lower-left corner while offsetMax stays. With pivot 0.5, anchored position 0 and
// sizeDelta 100 the offsets are -50 and 50; setting -30 gives position 10 and sizeDelta 80, so -30
// and 50.
void Node::SetOffsetMin(glm::vec2 v) {
    glm::vec2 offset = v - offsetMin();
    anchoredPosition_ += offset * (glm::vec2(1) - pivot_);
    ++transformEpoch_;
    SetSizeDelta(sizeDelta_ - offset);
}

// The counterpart of SetOffsetMin: the position takes the pivot's share of the move, which keeps
// offsetMin where it was.
void Node::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - offsetMax();
    anchoredPosition_ += offset * pivot_;
    ++transformEpoch_;
    SetSizeDelta(sizeDelta_ + offset);
}

void Node::StretchToParent() {
    anchorMin_ = glm::vec2(0);
    anchorMax_ = glm::vec2(1);
    anchoredPosition_ = glm::vec2(0);
    sizeDelta_ = glm::vec2(0);
    // One notification after all four writes, so callbacks never see a half-applied layout.
    NotifyRectChanged();
}

Rect Node::rect() const {
    if (rectEpoch_ == transformEpoch_) return rect_;
    glm::vec2 size = ParentRect().Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the local origin: a size of 100 by 40 with pivot (0.5, 0) starts at (-50, 0).
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectEpoch_ = transformEpoch_;
    return rect_;
}

std::array<glm::vec3, 4> Node::GetWorldCorners() const {
    Rect r = rect();
    glm::mat4 m = WorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

// ---------------------------------------------------------------- components

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    // CachedComponents must rebuild its lists, or the new component would be missing from them.
    typedLists_.clear();
    if (scene_ && activeInHierarchy()) {
        scene_->Register(raw);
        // Marked before the call, so the flag is already set while Awake runs. Enabling follows
        // Awake, and only if enabled_ is still set by then.
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_) scene_->DeliverEnable(*raw);
    }
}

// ---------------------------------------------------------------- messages

namespace {
bool Deliver(const std::vector<Weak<Component>>& targets, const std::string& message, const MessageArg& arg) {
    // The |= below does not short-circuit, so an early answer does not keep later components from
    // getting the message.
    bool answered = false;
    for (auto& weak : targets)
        if (Component* c = weak.Get()) answered |= c->OnMessage(message, arg);
    return answered;
}
void ReportUnanswered(const std::string& message) {
    Log::Error("SendMessage " + message + " has no receiver!");
}
}  // namespace

bool Node::SendMessage(const std::string& message, const MessageArg& arg, bool require) {
    // Targets are copied weakly because a handler may add components, which can reallocate
    // components_, or destroy a later target.
    std::vector<Weak<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    bool answered = Deliver(targets, message, arg);
    if (require && !answered) ReportUnanswered(message);
    return answered;
}

bool Node::BroadcastMessage(const std::string& message, const MessageArg& arg, bool require) {
    std::vector<Weak<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    // This node's own components are addressed whatever its activation; the walk below leaves out
    // inactive children with their subtrees. All targets are fixed before the first delivery.
    for (auto& child : children_)
        child->Walk([&](Node& n) {
            for (auto& c : n.components_) targets.emplace_back(c.get());
        }, false);
    bool answered = Deliver(targets, message, arg);
    if (require && !answered) ReportUnanswered(message);
    return answered;
}

}  // namespace engine
