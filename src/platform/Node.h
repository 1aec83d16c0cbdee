#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/MessageArg.h"
#include "platform/Object.h"
#include "platform/Weak.h"

namespace engine {

class Component;
class Scene;

// An axis-aligned rectangle in a node's local units: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// A scene node: name, tag, activation, ordered children, a transform and the
// rectangle data the layout works with. It owns its children and components;
// the parent pointer is non-owning.
//
// Positions: the node stores its anchored position (relative to the anchor
// reference point in the parent's rectangle) and a local z; localPosition is
// derived from them, so a parent's rectangle change carries anchored children.
class Node : public Object {
public:
    // Changes whenever a change anywhere could alter which components are
    // live and in which order the scene's nodes come (for caches of walks).
    static uint64_t StructureStamp() { return activationEpoch_ + structureEpoch_; }
    static void NoteStructureChanged() { ++structureEpoch_; }
    // Changes whenever any node's placement, size or parent changes.
    static uint64_t PlacementStamp() { return transformEpoch_; }
    explicit Node(std::string name = "Node");
    ~Node() override;

    // ---- identity
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    // ---- activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // True once Scene::Destroy was asked for this node or an ancestor; it
    // stays in the tree until the end of the frame.
    bool IsDestroyed() const;

    // ---- hierarchy
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t index) const { return children_.at(index).get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Adds a detached node as the last child and returns it.
    Node* AddChild(std::unique_ptr<Node> child);
    // Creates a new empty child node.
    Node* CreateChild(std::string name);
    // Moves this node under newParent (null: a scene root). keepWorld keeps
    // its world position, rotation and scale; otherwise its local values stay.
    // Refused, with an error logged, onto the node's own descendant and for a
    // node in no scene (its creator owns it: use AddChild or Scene::AddRoot).
    void SetParent(Node* newParent, bool keepWorld = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
    bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
    Node* FindChild(const std::string& name) const;  // direct children only
    Node* FindDescendant(const std::string& name) const;  // depth-first, any activation
    Node* root();

    // ---- transform (local)
    glm::vec3 localPosition() const;
    void SetLocalPosition(glm::vec3 position);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // ---- transform (world)
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 eulerAngles() const;  // each in 0..360
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    // ---- rectangle
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Moves the pivot only: the anchored position stays, so the rectangle shifts
    // around the pivot's point (an editor would shift anchoredPosition to keep it).
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // The rectangle's size; with equal anchors this is sizeDelta.
    glm::vec2 size() const { return rect().Size(); }
    void SetSize(glm::vec2 size);  // keeps the anchors, adjusts sizeDelta
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Stretches to fill the parent's rectangle (anchors 0..1, zero offsets).
    void StretchToParent();
    Rect rect() const;  // in local units, relative to the pivot
    // The four world corners: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // GetComponents' answer kept per type until a component is added: the
    // renderer and the hit test ask every node for its graphics, canvases and
    // faders every frame, and each dynamic_cast compares type names. The list
    // is good until the next component is added to this node.
    template <class T>
    const std::vector<T*>& CachedComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ---- named messages, delivered now
    // To every component of this node; a required message nobody answers is logged as an error.
    bool SendMessage(const std::string& message, const MessageArg& arg = {}, bool require = true);
    // To every component of this node and of every active descendant.
    bool BroadcastMessage(const std::string& message, const MessageArg& arg = {}, bool require = true);

    // Visits this node and its descendants depth-first in sibling order.
    void Walk(const std::function<void(Node&)>& visit, bool includeInactive = true);

private:
    friend class Scene;
    void AttachComponent(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    glm::vec2 AnchorReference() const;
    Rect ParentRect() const;
    void NotifyChildrenChanged();
    void NotifyRectChanged();
    // Delivers enable/disable transitions when activeInHierarchy flips.
    void PropagateActivation(bool wasActive);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // activeInHierarchy's last answer, good while no activation, parent or
    // scene anywhere has changed since (the epoch counts those changes).
    static inline uint64_t activationEpoch_ = 1;
    // Also counts the changes to what is drawn in which order: children
    // added, removed or reordered, components enabled or disabled.
    static inline uint64_t structureEpoch_ = 1;
    mutable uint64_t activeCacheEpoch_ = 0;
    mutable bool activeCache_ = false;
    bool destroyRequested_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct TypedList {
        virtual ~TypedList() = default;
    };
    template <class T>
    struct TypedListOf : TypedList {
        std::vector<T*> items;
    };
    // One address per type, the key of its list.
    template <class T>
    static inline const char typeKey_ = 0;
    mutable std::vector<std::pair<const void*, std::unique_ptr<TypedList>>> typedLists_;

    // The world matrix and rectangle last worked out, good while no node's
    // placement, size or parent has changed since (the epoch counts those
    // changes): drawing asks for them for every node, through every parent.
    static inline uint64_t transformEpoch_ = 1;
    mutable uint64_t worldEpoch_ = 0, rectEpoch_ = 0;
    mutable glm::mat4 world_{1};
    mutable Rect rect_{};

    glm::vec2 anchoredPosition_{0};
    float localZ_ = 0;
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{0};
};

// Euler angles in degrees, applied about z, then x, then y; read back in 0..360.
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat rotation);

}  // namespace engine

#include "platform/Component.h"

namespace engine {

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs T derived from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
const std::vector<T*>& Node::CachedComponents() const {
    const void* key = &typeKey_<T>;
    for (const auto& [k, list] : typedLists_)
        if (k == key) return static_cast<const TypedListOf<T>&>(*list).items;
    auto list = std::make_unique<TypedListOf<T>>();
    list->items = GetComponents<T>();
    const std::vector<T*>& items = list->items;
    typedLists_.emplace_back(key, std::move(list));
    return items;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (auto t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<Node*>(this)->Walk(
        [&](Node& n) {
            for (auto* t : n.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto t = n->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
