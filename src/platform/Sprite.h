#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/Node.h"
#include "platform/Texture.h"

namespace engine {

// A region of a texture with a pivot: one card face of an atlas, an icon.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect region;                     // in texture pixels, origin top left
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    glm::vec4 border{0};             // left, bottom, right, top: nine-slice insets in pixels

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect region,
                                          glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f) {
        auto s = std::make_shared<Sprite>();
        s->texture = std::move(texture);
        s->region = region;
        s->pivot = pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        return s;
    }
    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, glm::vec2 pivot = {0.5f, 0.5f},
                                         float pixelsPerUnit = 100.0f) {
        Rect r{0, 0, float(texture ? texture->width() : 0), float(texture ? texture->height() : 0)};
        return Create(std::move(texture), r, pivot, pixelsPerUnit);
    }
};

}  // namespace engine
