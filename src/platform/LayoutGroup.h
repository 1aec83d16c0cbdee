#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace engine {

class FrameLoop;
class Node;
class Scene;

// Where a layout puts its block of children inside its rectangle.
enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                            LowerLeft, LowerCenter, LowerRight };

// Space kept free inside a layout's rectangle, in its node's units.
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const Padding&) const = default;
};

// The base of the automatic layouts: places the node's active children (those
// not opting out through LayoutElement::ignoreLayout) inside its rectangle.
// Work is deferred: anything that changes the arrangement marks the group
// dirty, and the end of the frame (LayoutAll) lays out the dirty ones.
//
// A laid child gets top-left anchors and an anchored position that puts its
// pivot where its slot is; the layout does not move it again until the group
// is next dirty, so game code may move laid children in between.
class LayoutGroup : public Component {
public:
    const Padding& padding() const { return padding_; }
    void SetPadding(const Padding& padding);
    ChildAlignment childAlignment() const { return childAlignment_; }
    void SetChildAlignment(ChildAlignment alignment);

    bool dirty() const { return dirty_; }
    // Asks for a layout at the end of this frame.
    void SetDirty();
    // Places the children now, whatever the flag (a node destroyed this frame
    // is still a child until the frame ends, so it still takes a slot here).
    void LayoutNow();

    // Lays out every dirty group of the scene that is active and enabled,
    // parents before children. The frame's layout phase calls it.
    static void LayoutAll(Scene& scene);
    // Hooks LayoutAll into the loop's layout phase.
    static void Install(FrameLoop& loop);

    void OnEnable() override { SetDirty(); }
    void OnTransformChildrenChanged() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;

protected:
    // Puts the given children (already filtered) in their places.
    virtual void Arrange(const std::vector<Node*>& children) = 0;

    // The children that take part: active, not ignoring layout, in sibling order.
    std::vector<Node*> LaidChildren() const;
    // A child's size for stacking: its rectangle, grown to its LayoutElement minimums.
    static glm::vec2 PreferredSize(const Node& child);
    // 0, 0.5 or 1: how far along the free space the block sits on axis (0 = x, 1 = y, downwards).
    float AlignmentOnAxis(int axis) const;
    // The offset from the left (x) or top (y) edge at which a block of this
    // size starts, after padding and alignment.
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // Places child so its slot starts pos from the left (x) or top (y) edge;
    // the child keeps its size.
    static void SetChildAlongAxis(Node& child, int axis, float pos);
    // The same, giving the child this size along the axis.
    static void SetChildAlongAxis(Node& child, int axis, float pos, float size);

    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    Padding padding_;
    ChildAlignment childAlignment_ = ChildAlignment::UpperLeft;
    bool dirty_ = true;
    glm::vec2 laidSize_{-1};  // the rectangle's size at the last layout

    // Some group may be dirty: lets a quiet frame skip the walk.
    static inline bool anyDirty_ = true;
};

}  // namespace engine
