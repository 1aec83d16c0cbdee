#pragma once
#include "platform/Component.h"

namespace engine {

class Node;

// Alpha, interactable and blocks-input over a subtree. The effective values
// combine over the ancestors: alpha multiplies, the two flags AND.
class GroupFader : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;

    static float EffectiveAlpha(const Node* node);
    static bool EffectiveInteractable(const Node* node);
    static bool EffectiveBlocksRaycasts(const Node* node);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
