#pragma once
#include <array>
#include <memory>
#include <string>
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

    // Loads face set `set` (0-based) from its atlas when it has no sprites
    // yet: a set that arrived after the scene was built. False when the set
    // is unknown or its atlas is not there (yet).
    bool EnsureFaceSet(int set);

    // The atlas of face set `set` (0-based): "faces/set1.png" …
    static std::string FaceAtlasFile(int set);
    static constexpr int kAtlasColumns = 13;
    static constexpr int kAtlasRows = 4;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace klondike
