#pragma once
#include "platform/Component.h"

namespace engine {

// A child's wishes to the layout group of its parent: minimum sizes the
// stacking makes room for, or leaving the layout altogether.
class LayoutElement : public Component {
public:
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetMinWidth(float width);
    void SetMinHeight(float height);
    void SetMinSize(float width, float height);
    // The parent's layout neither places this node nor leaves room for it.
    void SetIgnoreLayout(bool ignore);

    void OnEnable() override { MarkParentDirty(); }
    void OnDisable() override { MarkParentDirty(); }
    void OnRectTransformDimensionsChange() override { MarkParentDirty(); }

private:
    void MarkParentDirty();

    float minWidth_ = 0;
    float minHeight_ = 0;
    bool ignoreLayout_ = false;
};

}  // namespace engine
