#pragma once
#include "platform/Node.h"
#include "platform/Scene.h"

namespace klondike {

// Scene 0: a plain "Loading..." screen whose WebGLLoader asks for the game
// scene (index 1) as soon as it wakes. The app loop takes the request from
// Application::TakeRequestedScene and builds the game scene in its place.
class LoaderScene {
public:
    static constexpr int kIndex = 0;
    // Builds the loader into scene and returns its root.
    static engine::Node* Build(engine::Scene& scene);
};

}  // namespace klondike
