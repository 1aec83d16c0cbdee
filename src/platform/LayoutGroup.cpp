#include "platform/LayoutGroup.h"

#include "platform/FrameLoop.h"
#include "platform/LayoutElement.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace engine {

void LayoutGroup::SetPadding(const Padding& padding) { Set(padding_, padding); }

void LayoutGroup::SetChildAlignment(ChildAlignment alignment) { Set(childAlignment_, alignment); }

void LayoutGroup::SetDirty() {
    dirty_ = true;
    anyDirty_ = true;
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // Anchor changes report here too; only a new size moves the children.
    if (node()->size() != laidSize_) SetDirty();
}

void LayoutGroup::LayoutNow() {
    laidSize_ = node()->size();
    Arrange(LaidChildren());
    // Cleared afterwards: re-anchoring the children reports back as a change.
    dirty_ = false;
}

void LayoutGroup::LayoutAll(Scene& scene) {
    if (!anyDirty_) return;
    anyDirty_ = false;
    // Pre-order: a parent is laid before its children are visited, so a
    // child group that the parent resized is caught in the same walk.
    scene.Walk([](Node& n) {
        const auto& groups = n.CachedComponents<LayoutGroup>();
        if (groups.empty()) return;  // most nodes: no copy, no cast
        // A copy: laying out may add or remove components of the node.
        for (auto* group : std::vector<LayoutGroup*>(groups))
            if (group->dirty_ && group->enabled()) group->LayoutNow();
    });
}

void LayoutGroup::Install(FrameLoop& loop) {
    Scene* scene = &loop.scene();
    loop.AddLayoutHook([scene] { LayoutAll(*scene); });
}

std::vector<Node*> LayoutGroup::LaidChildren() const {
    std::vector<Node*> out;
    for (auto& child : node()->children()) {
        if (!child->activeSelf()) continue;
        auto* element = child->GetComponent<LayoutElement>();
        if (element && element->enabled() && element->ignoreLayout()) continue;
        out.push_back(child.get());
    }
    return out;
}

glm::vec2 LayoutGroup::PreferredSize(const Node& child) {
    glm::vec2 size = child.size();
    if (auto* element = child.GetComponent<LayoutElement>(); element && element->enabled())
        size = glm::max(size, glm::vec2(element->minWidth(), element->minHeight()));
    return size;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    float surplus = node()->size()[axis] - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.size()[axis]);
}

void LayoutGroup::SetChildAlongAxis(Node& child, int axis, float pos, float size) {
    const glm::vec2 topLeft(0, 1);
    if (child.anchorMin() != topLeft || child.anchorMax() != topLeft) {
        // A stretched child keeps the size it had; with equal anchors that is its sizeDelta.
        glm::vec2 keep = child.size();
        child.SetAnchors(topLeft, topLeft);
        child.SetSizeDelta(keep);
    }
    glm::vec2 sizeDelta = child.sizeDelta();
    if (sizeDelta[axis] != size) {
        sizeDelta[axis] = size;
        child.SetSizeDelta(sizeDelta);
    }
    glm::vec2 anchored = child.anchoredPosition();
    glm::vec2 pivot = child.pivot();
    // x grows rightwards from the left edge, y downwards from the top edge.
    anchored[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    child.SetAnchoredPosition(anchored);
}

}  // namespace engine
