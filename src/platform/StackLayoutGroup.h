#pragma once
#include "platform/LayoutGroup.h"

namespace engine {

// Stacks the children one after another along one axis, each keeping its own
// size, with spacing between them (negative spacing overlaps them). The base
// of VerticalLayoutGroup and HorizontalLayoutGroup.
class StackLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { Set(spacing_, spacing); }
    bool vertical() const { return vertical_; }

protected:
    explicit StackLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(const std::vector<Node*>& children) override;

private:
    void ArrangeAlong(const std::vector<Node*>& children, int axis);
    void ArrangeAcross(const std::vector<Node*>& children, int axis);

    float spacing_ = 0;
    bool vertical_;
};

}  // namespace engine
