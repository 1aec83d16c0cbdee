#pragma once
#include <glm/glm.hpp>

#include "platform/Component.h"

namespace klondike {

// Keeps the chosen face set's and back's art made at the size the cards are
// drawn: on the first frame, and whenever that size or the choice changes, it
// asks for them decoded and scaled down on a worker thread. The first face to
// turn over then finds it ready instead of stalling the deal on a full-size
// decode, and the full-size pixels are never kept.
class CardArtSizer : public engine::Component {
public:
    void LateUpdate() override;

private:
    glm::ivec2 DrawnCardSize() const;

    glm::ivec2 screen_{0};
    int face_ = -1;
    int back_ = -1;
};

}  // namespace klondike
