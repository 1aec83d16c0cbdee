#include "app/CardArtSizer.h"

#include <cmath>

#include "app/GameSceneAssets.h"
#include "cards/Card.h"
#include "cards/CardSpriteHolder.h"
#include "platform/Node.h"
#include "platform/Screen.h"

namespace klondike {

void CardArtSizer::LateUpdate() {
    glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    int face = CardSpriteHolder::cardFace, back = CardSpriteHolder::cardBack;
    if (screen == screen_ && face == face_ && back == back_) return;
    glm::ivec2 cell = DrawnCardSize();
    if (cell.x <= 0 || cell.y <= 0) return;  // not laid out yet: the next frame looks again
    // Asked again for the size they have, both return at once.
    GameSceneAssets::PrepareFaces(face, cell);
    GameSceneAssets::PrepareBack(back, cell);
    screen_ = screen;
    face_ = face;
    back_ = back;
}

// A card's rectangle in pixels as its pile lays it (its own turn and lift left out).
glm::ivec2 CardArtSizer::DrawnCardSize() const {
    const Card* card = node()->GetComponentInChildren<Card>(/*includeInactive=*/true);
    if (!card || !card->node()->parent()) return glm::ivec2(0);
    glm::vec2 size = card->node()->rect().Size() * glm::abs(glm::vec2(card->node()->parent()->lossyScale()));
    return {int(std::lround(size.x)), int(std::lround(size.y))};
}

}  // namespace klondike
