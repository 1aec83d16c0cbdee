#pragma once
#include "platform/Component.h"

namespace klondike {

// The loader scene's one component: hands over to the game scene.
class WebGLLoader : public engine::Component {
public:
    static constexpr int kGameSceneIndex = 1;

    // Starts loading the game scene in the background.
    void Awake() override;
};

}  // namespace klondike
