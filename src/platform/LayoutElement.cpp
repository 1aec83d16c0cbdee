/*
 * Holds a child's minimum size and opt-out flag, and turns each real change into SetDirty on the
 * parent node's layout groups, which read the values when they next arrange.
 */
#include "platform/LayoutElement.h"

#include "platform/LayoutGroup.h"
#include "platform/Node.h"

namespace engine {

void LayoutElement::SetMinWidth(float width) { SetMinSize(width, minHeight_); }

void LayoutElement::SetMinHeight(float height) { SetMinSize(minWidth_, height); }

void LayoutElement::SetMinSize(float width, float height) {
    if (width == minWidth_ && height == minHeight_) return;
    minWidth_ = width;
    minHeight_ = height;
    MarkParentDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == ignoreLayout_) return;
    ignoreLayout_ = ignore;
    MarkParentDirty();
}

void LayoutElement::MarkParentDirty() {
    Node* parent = node() ? node()->parent() : nullptr;
    // With no node or no parent there is no group to tell.
    if (!parent) return;
    for (auto* group : parent->GetComponents<LayoutGroup>()) group->SetDirty();
}

}  // namespace engine
