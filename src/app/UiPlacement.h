/*
 * Sets a node's rectangle relative to its parent's and puts images on nodes; Stretch and Centre
 * are fixed cases of Place.
 */
#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

// The small placement helpers every scene builder of the game uses.
namespace klondike::ui {

// Places a node in its parent's rectangle.
inline void Place(engine::Node* n, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                  glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
    n->SetAnchors(anchorMin, anchorMax);
    n->SetPivot(pivot);
    n->SetSizeDelta(sizeDelta);
    n->SetAnchoredPosition(anchoredPosition);
}

// Anchors on the parent's opposite corners with no size delta: the node covers its parent.
inline void Stretch(engine::Node* n) { Place(n, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

inline void Centre(engine::Node* n, glm::vec2 size, glm::vec2 offset = {0, 0}) {
    Place(n, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
}

// Adds a new Image on each call, without looking for an existing one. The sprite may be null, as
// in MakeTappableEntry's transparent tap area.
inline engine::Image* AddImage(engine::Node* n, std::shared_ptr<engine::Sprite> sprite, glm::vec4 color,
                               bool raycast) {
    auto* image = n->AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

}  // namespace klondike::ui
