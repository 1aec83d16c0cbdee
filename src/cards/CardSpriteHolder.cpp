#include "cards/CardSpriteHolder.h"

#include "themes/UserPrefs.h"

namespace klondike {

void CardSpriteHolder::Awake() {
    instance = this;
    cardFace = UserPrefs::CardFace();
    cardBack = UserPrefs::CardBack();
}

void CardSpriteHolder::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// An unknown face set shows the first one; a missing picture reads as none.
std::shared_ptr<engine::Sprite> CardSpriteHolder::GetFaceSprite(int i) const {
    const auto& set = (cardFace >= 0 && cardFace < int(faceSets.size())) ? faceSets[size_t(cardFace)] : faceSets[0];
    if (i < 0 || i >= int(set.size())) return nullptr;
    return set[size_t(i)];
}

std::shared_ptr<engine::Sprite> CardSpriteHolder::GetBackSprite() const {
    if (CardBackSprite.empty()) return nullptr;
    if (cardBack < 0 || cardBack >= int(CardBackSprite.size())) return CardBackSprite.front();
    return CardBackSprite[size_t(cardBack)];
}

}  // namespace klondike
