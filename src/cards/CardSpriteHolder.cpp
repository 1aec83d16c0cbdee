#include "cards/CardSpriteHolder.h"

#include "platform/AssetFiles.h"
#include "platform/Sprites.h"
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


std::string CardSpriteHolder::FaceAtlasFile(int set) { return "faces/set" + std::to_string(set + 1) + ".png"; }

bool CardSpriteHolder::EnsureFaceSet(int set) {
    if (set < 0 || set >= int(faceSets.size())) return false;
    auto& sprites = faceSets[size_t(set)];
    if (!sprites.empty()) return true;
    // Asked only of a file that is there: a missing one would log on every try.
    if (!engine::AssetFiles::Current().Present(FaceAtlasFile(set))) return false;
    sprites = engine::Sprites::LoadGrid(FaceAtlasFile(set), kAtlasColumns, kAtlasRows);
    return !sprites.empty();
}

}  // namespace klondike
