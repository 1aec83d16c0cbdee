#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/WatchedFlag.h"

namespace engine {

class Node;

// Alpha, interactable and blocks-input over a subtree. The effective values
// combine over the ancestors: alpha multiplies, the two flags AND.
class GroupFader : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // Both watched: a resting mouse's hit and the controls' states are kept while neither changes.
    WatchedFlag interactable = true;
    WatchedFlag blocksRaycasts = true;

    // Counts every change of any fader's alpha (for caches of effective alphas).
    static uint64_t AlphaChanges() { return alphaChanges_; }

    static float EffectiveAlpha(const Node* node);
    static bool EffectiveInteractable(const Node* node);
    static bool EffectiveBlocksRaycasts(const Node* node);

private:
    float alpha_ = 1.0f;
    static inline uint64_t alphaChanges_ = 0;
};

}  // namespace engine
