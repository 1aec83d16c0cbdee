#pragma once
#include <memory>
#include <string>

#include "common/Enums.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Sprite.h"
#include "themes/ThemeManager.h"

namespace klondike {

// One shop entry: a button with a picture and a price tag. Its record fields
// are copied in before it wakes; waking decides whether the price tag shows.
class ThemeItem : public engine::Component {
public:
    engine::Node* PriceTag = nullptr;    // its first Text below shows the price
    engine::Image* itemImage = nullptr;
    // Over the picture while the entry's art downloads or after it failed:
    // its first Text below says which; the spinner shows while it runs.
    engine::Node* DownloadStatus = nullptr;
    engine::Node* DownloadSpinner = nullptr;
    int id = 0;
    Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;
    bool isBuyable = false;
    int price = 0;
    std::shared_ptr<engine::Sprite> sprite;

    void Awake() override;
    void Start() override;
    // Bound to the entry's button: applies a free or bought entry, offers any other.
    void OnClick();

    // Shows (or hides, for None) the state of the entry's download.
    void ShowDownload(ThemeManager::Download state);

    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kFailedText = "Failed. Tap to retry";

    // Whether id appears in the bought list of kind (see ThemeManager::BoughtListKey).
    static bool IsBought(int id, Enums::ThemeItem kind);
    // The price tag's text: the price in decimal and the coin sign.
    static std::string PriceLabel(int price);

private:
    bool Owned() const { return !isBuyable || IsBought(id, themeItem); }
};

}  // namespace klondike
