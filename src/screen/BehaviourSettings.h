#pragma once
#include "platform/Canvas.h"
#include "platform/Component.h"

namespace klondike {

// On the game canvas: the scale factor now, and how far apart two stacked
// cards of a tableau column stand.
class BehaviourSettings : public engine::Component {
public:
    static inline BehaviourSettings* instance = nullptr;
    engine::Canvas* canvas = nullptr;

    void Awake() override;
    void OnDestroy() override;
    float GetScaleFactor() const;
    // In canvas units: card height plus the column spacing of the current orientation.
    float CalculateCardsOffset(float cardHeight) const;
};

}  // namespace klondike
