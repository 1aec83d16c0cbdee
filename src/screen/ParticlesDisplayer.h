#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace klondike {

// The overlay image that carries the particles.
class ParticlesDisplayer : public engine::Component {
public:
    engine::Node* imageTransform = nullptr;
    void Awake() override;
    void ResetPosition();
    void MoveToPosition(glm::vec3 pos);
};

}  // namespace klondike
