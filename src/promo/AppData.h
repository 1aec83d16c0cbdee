#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/HouseAdPanel.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/ImageData.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace klondike {

// One entry of the more-games list: the app's name and icon, and its store
// page when tapped. The icon is downloaded once and kept as "app" + id +
// ".png" in the data folder, by the entry's position in the list.
class AppData : public engine::Component {
public:
    int id = 0;
    engine::Image* appIcon = nullptr;
    engine::Text* appName = nullptr;
    std::shared_ptr<engine::Sprite> iconSprite;
    std::string packageName;
    std::string appIconUrl;

    // Fills the entry: position id, and the catalogue's "App_Name",
    // "Package_Name" and "Image" texts.
    void SetupApp(int id, const std::string& name, const std::string& package, const std::string& image);
    // Opens the app's store page.
    void OnClick();
    // The app as a house advert promotes it; nullopt when its package is not a
    // store identifier.
    std::optional<engine::AdCreative> AsCreative() const;

    static std::string IconFileName(int id);
    // Larger downloaded icons are refused: kept per entry, they would cost
    // megabytes each.
    static constexpr int kMaxIconSide = 1024;
    // Longer names are cut (at a character boundary) for the label.
    static constexpr size_t kMaxNameBytes = 80;

    static constexpr const char* kBadStoreLinkLine = "AppData: refused a store link";
    static constexpr const char* kBadIconUrlLine = "AppData: refused an icon address";
    static constexpr const char* kIconTooLargeLine = "AppData: refused an icon larger than 1024 pixels";
    static constexpr const char* kIconNotImageLine = "AppData: the icon is not a PNG or JPEG image";
    static constexpr const char* kStoredIconUnreadableLine = "AppData: the stored icon could not be read";
    static constexpr const char* kIconNotSavedLine = "AppData: the icon could not be saved";

private:
    // Downloads the icon, shows it and keeps it as a file.
    engine::Routine GetText();
    bool ShowStoredIcon();
    void ShowIcon(engine::ImageData image);
    // The header's size is an icon's (at most kMaxIconSide each way); logs why not.
    static bool IconSizeAllowed(const std::vector<uint8_t>& bytes);

    engine::RoutineHandle iconRoutine_;
};

}  // namespace klondike
