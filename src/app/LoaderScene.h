#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace klondike {

// Scene 0: a "Loading..." screen with a progress bar, whose WebGLLoader asks
// for the game scene (index 1) once the start files are in: at once when
// they all are. A failed download shows a message and a Retry button. The
// app loop takes the request from Application::TakeRequestedScene and builds
// the game scene in its place.
class LoaderScene {
public:
    static constexpr int kIndex = 0;
    // Builds the loader into scene and returns its root.
    static engine::Node* Build(engine::Scene& scene, std::vector<std::string> startFiles = {});
};

}  // namespace klondike
