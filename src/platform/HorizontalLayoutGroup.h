#pragma once
#include "platform/StackLayoutGroup.h"

namespace engine {

// Stacks the children from left to right, first child on the left.
class HorizontalLayoutGroup : public StackLayoutGroup {
public:
    HorizontalLayoutGroup() : StackLayoutGroup(false) {}
};

}  // namespace engine
