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
// geometric mean). A minimum size lowers the factor where the screen would
// give the canvas fewer layout units than that on either side, so content
// laid out for it always fits. Canvases draw in sortOrder, lowest first.
class Canvas : public Component {
public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 minimumSize() const { return minimumSize_; }
    // Layout units the canvas keeps at least (0: no minimum on that side);
    // a change refits the canvas at once.
    void SetMinimumSize(glm::vec2 units);
    // Fits the canvas node to a screen of this size: scale, rectangle, position.
    void FitScreen(int width, int height);
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    // The factor lowered, where needed, so the screen holds minimum units.
    static float LimitToMinimum(float factor, glm::vec2 screen, glm::vec2 minimum);
    // Every active canvas of the scene, in drawing order: by sortOrder, ties
    // in tree order. A canvas under another canvas draws as part of that
    // canvas's tree and is not listed on its own.
    static std::vector<Canvas*> AllInDrawOrder(const Scene& scene);
    // Every active, enabled graphic in the order it is drawn (later = on top):
    // each canvas's subtree depth-first in sibling order, then the graphics
    // under no canvas, in tree order. The renderer and the hit test share it.
    static std::vector<Graphic*> GraphicsInDrawOrder(const Scene& scene);
    // Changes whenever GraphicsInDrawOrder's answer for the scene may have.
    static uint64_t DrawOrderVersion(const Scene& scene);

    // Under another canvas: it scales with that one and does not fit the screen.
    bool IsNested() const;

    void Awake() override;
    void LateUpdate() override;  // follows the screen size

private:
    float scaleFactor_ = 1.0f;
    glm::vec2 minimumSize_{0, 0};
    int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace engine
