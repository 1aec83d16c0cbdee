#pragma once
#include <memory>

#include "common/Enums.h"
#include "platform/Sprite.h"

namespace klondike {

// One entry of a shop list, as the scene describes it. `id` must equal the
// record's position in its list: prices and applied choices are looked up by it.
struct Themes {
    int id = 0;
    Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;
    bool isBuyable = false;  // sold for coins; false for a free entry
    int price = 0;           // coins
    std::shared_ptr<engine::Sprite> sprite;  // the entry's preview picture
};

}  // namespace klondike
