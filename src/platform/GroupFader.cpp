/*
 * Combines the faders found on a node and its ancestors into one effective value. Faders that are
 * not enabled are skipped, so a node with none in force gets alpha 1 and true for both flags.
 */
#include "platform/GroupFader.h"

#include <algorithm>

#include "platform/Node.h"

namespace engine {

void GroupFader::SetAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // An unchanged value leaves the counter alone, so caches keyed on it stay valid. Comparing
    // after the clamp means 1.5 on a fader already at 1 counts as no change.
    if (alpha == alpha_) return;
    alpha_ = alpha;
    ++alphaChanges_;
}

namespace {
template <class F>
void ForEachFader(const Node* node, F&& visit) {
    for (const Node* n = node; n; n = n->parent())
        for (auto* fader : n->CachedComponents<GroupFader>())
            if (fader->enabled()) visit(*fader);
}
}  // namespace

float GroupFader::EffectiveAlpha(const Node* node) {
    float alpha = 1.0f;
    // Faders at 0.5 on a node and 0.5 on its parent give 0.25.
    ForEachFader(node, [&](const GroupFader& f) { alpha *= f.alpha(); });
    return alpha;
}

bool GroupFader::EffectiveInteractable(const Node* node) {
    bool on = true;
    ForEachFader(node, [&](const GroupFader& f) { on = on && f.interactable; });
    return on;
}

bool GroupFader::EffectiveBlocksRaycasts(const Node* node) {
    bool on = true;
    ForEachFader(node, [&](const GroupFader& f) { on = on && f.blocksRaycasts; });
    return on;
}

}  // namespace engine
