#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace klondike {

// Holds the seven face sets and the backs, and which ones are selected.
class CardSpriteHolder : public engine::Component {
public:
    static inline CardSpriteHolder* instance = nullptr;
    static inline int cardFace = 0;
    static inline int cardBack = 0;

    std::array<std::vector<std::shared_ptr<engine::Sprite>>, 7> faceSets;  // CardFaceSprite_1 … _7
    std::vector<std::shared_ptr<engine::Sprite>> CardBackSprite;

    std::shared_ptr<engine::Sprite> GetFaceSprite(int i) const;
    std::shared_ptr<engine::Sprite> GetBackSprite() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace klondike
