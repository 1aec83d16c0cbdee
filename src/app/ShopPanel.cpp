#include "app/ShopPanel.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/UiKit.h"
#include "app/UiPlacement.h"
#include "common/Constants.h"
#include "platform/AssetFiles.h"
#include "platform/Button.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/Sprites.h"
#include "platform/Text.h"
#include "screen/ClickableBehaviour.h"
#include "screen/IHUD.h"
#include "themes/BuyItemManager.h"
#include "themes/CoinLabel.h"
#include "themes/ThemeItem.h"
#include "themes/ThemeManager.h"

namespace klondike {

namespace {

using namespace ui;

// Prices in coins by list position; 0 is free. The large-index and
// high-contrast faces are readability aids and stay free.
constexpr std::array<int, 7> kFacePrices{0, 0, 500, 0, 750, 1000, 1500};
constexpr std::array<int, 5> kBackPrices{0, 300, 400, 500, 600};
constexpr std::array<int, 5> kBackgroundPrices{0, 400, 600, 800, 1000};
// The ace of spades (cardID 39) stands for its face set.
constexpr int kFacePreviewCard = 39;

constexpr vec2 kCardCell{124, 210};
constexpr vec2 kBackgroundCell{160, 300};
constexpr vec2 kWindowSize{1000, 1300};
constexpr float kPriceTagHeight = 44;

constexpr vec4 kPriceTint{0, 0, 0, 0.7f};
constexpr vec4 kShade{0, 0, 0, 0.5f};

// ---- small builders

// Along the top of the parent, y units below its top edge.
void Top(Node* n, float y, vec2 size) { Place(n, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, y}, size); }

void HideHud(Node* panel) {
    if (auto* hud = panel->GetComponent<IHUD>()) hud->SetActive(false);
}

// ---- the shop entry template

// The entry: its first child is the highlight frame the shop tints, then the
// picture and the price tag. The whole cell takes the tap.
std::unique_ptr<Node> BuildThemeItem(const std::shared_ptr<engine::Sprite>& frameSprite,
                                     const std::shared_ptr<engine::Sprite>& spinnerSprite) {
    auto entry = std::make_unique<Node>("ThemeItem");
    entry->SetSizeDelta(kCardCell);
    auto* item = ui::MakeTappableEntry<ThemeItem>(entry.get());

    Node* frame = entry->CreateChild("Frame");
    Stretch(frame);
    AddImage(frame, frameSprite, kWhite, false)->type = engine::Image::Type::Sliced;

    Node* picture = entry->CreateChild("Picture");
    Stretch(picture);
    picture->SetOffsetMin({8, 8});
    picture->SetOffsetMax({-8, -8});
    item->itemImage = AddImage(picture, nullptr, kWhite, false);
    item->itemImage->preserveAspect = true;

    // Over the picture while its art downloads: a shade, the spinner and what is going on.
    Node* status = entry->CreateChild("DownloadStatus");
    Stretch(status);
    status->SetOffsetMin({8, 8});
    status->SetOffsetMax({-8, -8});
    AddImage(status, nullptr, kShade, false);
    Node* spinner = status->CreateChild("Spinner");
    Place(spinner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {64, 64});
    AddImage(spinner, spinnerSprite, kWhite, false);
    Node* label = status->CreateChild("Label");
    Place(label, {0, 0}, {1, 0}, {0.5f, 0}, {0, 52}, {-8, 70});
    AddText(label, ThemeItem::kLoadingText, 20, kWhite, engine::Text::Alignment::MiddleCenter, true);
    status->SetActive(false);
    item->DownloadStatus = status;
    item->DownloadSpinner = spinner;

    Node* tag = entry->CreateChild("PriceTag");
    Place(tag, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, kPriceTagHeight});
    AddImage(tag, nullptr, kPriceTint, false);
    Node* price = tag->CreateChild("Price");
    Stretch(price);
    AddText(price, "", 24, kWhite, engine::Text::Alignment::MiddleCenter, true);
    item->PriceTag = tag;
    return entry;
}

// ---- the panels

Node* AddList(Node* window, const std::string& name, const std::string& title, float y, vec2 cell, float gap,
              int columns) {
    Node* heading = window->CreateChild(name + "Title");
    Top(heading, y, {kWindowSize.x - 80, 50});
    AddText(heading, title, 40, kWhite, engine::Text::Alignment::MiddleLeft);
    Node* list = window->CreateChild(name);
    columns = std::max(columns, 1);
    Top(list, y - 55, {columns * cell.x + (columns - 1) * gap, cell.y});
    auto* grid = list->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(cell);
    grid->SetSpacing({gap, 0});
    grid->SetChildAlignment(engine::ChildAlignment::UpperCenter);
    return list;
}

Node* BuildShop(Node* parent, const GameSceneAssets& assets, ThemeManager* manager) {
    Node* shop = parent->CreateChild(ShopPanel::kShopName);
    Node* window = MakeWindow(shop, assets, "Shop", kWindowSize);
    shop->AddComponent<IHUD>();

    Node* coins = window->CreateChild("ShopCoins");
    Place(coins, {1, 1}, {1, 1}, {1, 1}, {-40, -45}, {330, 60});
    if (auto icon = assets.Icon("coin")) {
        Node* coinIcon = coins->CreateChild("CoinIcon");
        Place(coinIcon, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {52, 52});
        AddImage(coinIcon, icon, kWhite, false);
    }
    Node* coinText = coins->CreateChild("ShopCoinText");
    Place(coinText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-60, 0});
    AddText(coinText, "", 34, kWhite, engine::Text::Alignment::MiddleRight, true);
    coinText->AddComponent<CoinLabel>();

    int faces = int(manager->CardFaces.size());
    int backs = int(manager->CardBack.size());
    int backgrounds = int(manager->Background.size());
    manager->CardFaceList = AddList(window, "CardFaceList", "Card faces", -130, kCardCell, 8, faces);
    manager->CardBackList = AddList(window, "CardBackList", "Card backs", -415, kCardCell, 8, backs);
    manager->BackgroundList = AddList(window, "BackgroundList", "Backgrounds", -700, kBackgroundCell, 16, backgrounds);

    Node* close = MakeButton(window, assets, "CloseShopBtn", "Close", {380, 110}, [shop] {
        if (auto* hud = shop->GetComponent<IHUD>()) hud->OnBack();
    })->node();
    Place(close, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {380, 110});
    return shop;
}

Node* BuildBuyPopup(Node* parent, const GameSceneAssets& assets, ThemeManager* manager) {
    Node* popup = parent->CreateChild(ShopPanel::kBuyPopupName);
    // The shade takes every tap around the window: the shop below waits.
    AddImage(popup, nullptr, kShade, true);
    Node* window = MakeWindow(popup, assets, "Buy item", {860, 620});
    popup->AddComponent<IHUD>();
    auto* buy = popup->AddComponent<BuyItemManager>();

    Node* cost = window->CreateChild("Cost");
    Top(cost, -130, {780, 70});
    buy->costText = AddText(cost, "", 48, kButtonTint, engine::Text::Alignment::MiddleCenter, true);

    auto subPanel = [&](const std::string& name, const std::string& message) {
        Node* panel = window->CreateChild(name);
        Stretch(panel);
        Node* text = panel->CreateChild("Message");
        Top(text, -215, {780, 130});
        AddText(text, message, 38, kWhite);
        return panel;
    };
    buy->PurchaseItem = subPanel("PurchaseItem", "Unlock this item with your coins?");
    MakeButton(buy->PurchaseItem, assets, "BuyBtn", "Buy", {340, 110}, [buy] { buy->BuyItem(); })
        ->node()
        ->SetAnchoredPosition({-190, -200});
    buy->WatchVideo = subPanel("WatchVideo", "Not enough coins. Watch a video for " +
                                                 std::to_string(Constants::AD_REWARD) + " more?");
    MakeButton(buy->WatchVideo, assets, "WatchVideoBtn", "Watch video", {340, 110}, [buy] { buy->WatchVideoAd(); })
        ->node()
        ->SetAnchoredPosition({-190, -200});

    MakeButton(window, assets, "CloseBuyItemBtn", "Cancel", {340, 110}, [popup] { HideHud(popup); })
        ->node()
        ->SetAnchoredPosition({190, -200});
    manager->BuyItemPopup = popup;
    return popup;
}

std::vector<Themes> Records(Enums::ThemeItem kind, const std::vector<std::shared_ptr<engine::Sprite>>& previews,
                            const int* prices, size_t priceCount) {
    std::vector<Themes> records;
    for (size_t i = 0; i < previews.size(); ++i) {
        int price = i < priceCount ? prices[i] : prices[priceCount - 1];
        records.push_back({int(i), kind, price > 0, price, previews[i]});
    }
    return records;
}

}  // namespace

std::vector<Themes> ShopPanel::CardFaceRecords(const GameSceneAssets& assets) {
    // Each set's own small picture: a cell of the whole atlas would have the
    // renderer decode every atlas, full size, the first time the shop opens
    // (and a set held back for later has no atlas yet). Without one, the cell.
    std::vector<std::shared_ptr<engine::Sprite>> previews;
    for (int i = 0; i < int(assets.faceSets.size()); ++i) {
        const auto& set = assets.faceSets[size_t(i)];
        std::string file = GameSceneAssets::FacePreviewFile(i);
        if (engine::AssetFiles::Current().Present(file))
            previews.push_back(engine::Sprites::Load(file));
        else
            previews.push_back(kFacePreviewCard < int(set.size()) ? set[kFacePreviewCard] : nullptr);
    }
    return Records(Enums::ThemeItem::CardFace, previews, kFacePrices.data(), kFacePrices.size());
}

std::vector<Themes> ShopPanel::CardBackRecords(const GameSceneAssets& assets) {
    return Records(Enums::ThemeItem::CardBack, assets.backs, kBackPrices.data(), kBackPrices.size());
}

std::vector<Themes> ShopPanel::BackgroundRecords() {
    // A missing resource leaves a gap: the ones after it keep their numbers
    // as ids (and prices), so a stored choice or purchase still means them.
    std::vector<Themes> records;
    for (int index : GameSceneAssets::BackgroundIndexes()) {
        size_t at = std::min(size_t(index), kBackgroundPrices.size() - 1);
        int price = kBackgroundPrices[at];
        records.push_back({index, Enums::ThemeItem::Background, price > 0, price,
                           engine::Sprites::Load("BG/preview" + std::to_string(index + 1) + ".png")});
    }
    return records;
}

ShopPanel::Parts ShopPanel::Build(Node* parent, const GameSceneAssets& assets) {
    Parts parts;
    Node* managerNode = parent->CreateChild("ThemeManager");
    parts.manager = managerNode->AddComponent<ThemeManager>();
    parts.manager->CardFaces = CardFaceRecords(assets);
    parts.manager->CardBack = CardBackRecords(assets);
    parts.manager->Background = BackgroundRecords();
    // The template keeps its own reference to the sprite: the assets may go.
    parts.manager->ThemeItemPrefab = [frame = assets.button, spinner = assets.Icon("spinner")] {
        return BuildThemeItem(frame, spinner);
    };
    parts.shop = BuildShop(parent, assets, parts.manager);
    parts.buyPopup = BuildBuyPopup(parent, assets, parts.manager);
    // Built off like every panel; the UI manager wakes them and each hides itself.
    parts.shop->SetActive(false);
    parts.buyPopup->SetActive(false);
    return parts;
}

void ShopPanel::Open(Node* node) {
    Node* shop = node ? node->root()->FindDescendant(kShopName) : nullptr;
    if (auto* hud = shop ? shop->GetComponent<IHUD>() : nullptr) hud->OnShow();
}

}  // namespace klondike
