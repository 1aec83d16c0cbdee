/*
 * Moves one image node, its own unless another was assigned before Awake, to a given position or
 * back to anchored position zero.
 */
#include "screen/ParticlesDisplayer.h"

#include "platform/Node.h"

namespace klondike {

void ParticlesDisplayer::Awake() {
    if (!imageTransform) imageTransform = node();
}

void ParticlesDisplayer::ResetPosition() {
    if (imageTransform) imageTransform->SetAnchoredPosition({0, 0});
}

void ParticlesDisplayer::MoveToPosition(glm::vec3 pos) {
    if (imageTransform) imageTransform->SetPosition(pos);
}

}  // namespace klondike
