#pragma once
#include "platform/StackLayoutGroup.h"

namespace engine {

// Stacks the children from the top down, first child at the top.
class VerticalLayoutGroup : public StackLayoutGroup {
public:
    VerticalLayoutGroup() : StackLayoutGroup(true) {}
};

}  // namespace engine
