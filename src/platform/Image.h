#pragma once
#include <memory>

#include "platform/Graphic.h"
#include "platform/Sprite.h"

namespace engine {

// Draws a sprite (or a plain colour when it has none) over its node's rectangle.
// Simple stretches it over the rectangle, Sliced keeps its borders' size, and
// Tiled repeats it from the rectangle's upper-left corner at one texel a screen
// pixel: sharp and undistorted however large the rectangle is.
class Image : public Graphic {
public:
    Image() : Graphic(Kind::Image) {}
    enum class Type { Simple, Sliced, Tiled };

    Look<std::shared_ptr<Sprite>> sprite;
    Look<Type> type = Type::Simple;
    Look<bool> preserveAspect = false;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
};

}  // namespace engine
