#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"

namespace engine {

class Graphic;
class Scene;

// The root of a user-interface tree. Layout units times scaleFactor are scene
// units (pixels); the factor comes from the screen against the reference
// resolution, width and height weighted by matchWidthOrHeight (0.5: the
// geometric mean). Canvases draw in sortOrder, lowest first.
class Canvas : public Component {
public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    float scaleFactor() const { return scaleFactor_; }
    // Fits the canvas node to a screen of this size: scale, rectangle, position.
    void FitScreen(int width, int height);
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    // Every active canvas of the scene, in drawing order: by sortOrder, ties
    // in tree order. A canvas under another canvas draws as part of that
    // canvas's tree and is not listed on its own.
    static std::vector<Canvas*> AllInDrawOrder(const Scene& scene);
    // Every active, enabled graphic in the order it is drawn (later = on top):
    // each canvas's subtree depth-first in sibling order, then the graphics
    // under no canvas, in tree order. The renderer and the hit test share it.
    static std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);

    // Under another canvas: it scales with that one and does not fit the screen.
    bool IsNested() const;

    void Awake() override;
    void LateUpdate() override;  // follows the screen size

private:
    float scaleFactor_ = 1.0f;
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace engine
