#include "themes/ThemeManager.h"

#include <optional>
#include <utility>

#include "cards/CardSpriteHolder.h"
#include "common/Messages.h"
#include "platform/AssetFiles.h"
#include "platform/Base64.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Weak.h"
#include "screen/IHUD.h"
#include "themes/BuyItemManager.h"
#include "themes/ThemeItem.h"
#include "themes/UserPrefs.h"

namespace klondike {

using engine::Node;

namespace {

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr float kBoardPixelsPerUnit = 100.0f;

// The highlight of an entry is the image of its first child.
engine::Image* HighlightImage(const Node* entry) {
    if (!entry || entry->childCount() == 0) return nullptr;
    return entry->GetChild(0)->GetComponent<engine::Image>();
}

// The record with this id. Ids are positions in the list, except where a
// background resource is missing: the list skips it, and the later ones keep
// their ids (their resource numbers) so stored choices and purchases stay put.
const Themes* FindRecord(const std::vector<Themes>& records, int id) {
    for (const Themes& record : records)
        if (record.id == id) return &record;
    return nullptr;
}

// Steps 1 and 2 of applying a background up to the sprite: the resource, its
// Base64 text, the picture in it. Null with the reason when one of them fails.
std::shared_ptr<engine::Sprite> LoadBoardSprite(int i, std::string& error) {
    std::string name = ThemeManager::BackgroundResource(i);
    auto text = engine::Resources::LoadText(name);
    if (!text) {
        error = "text resource " + name + " not found";
        return nullptr;
    }
    auto bytes = engine::Base64::Decode(*text);
    if (!bytes) {
        error = "text resource " + name + " is not valid Base64";
        return nullptr;
    }
    auto image = engine::Images::Decode(*bytes);
    if (!image) {
        error = "text resource " + name + " holds no PNG or JPEG image";
        return nullptr;
    }
    return engine::Sprite::Whole(engine::Texture::FromImage(std::move(*image)), {0.5f, 0.5f}, kBoardPixelsPerUnit);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void ThemeManager::Awake() {
    instance = this;
    GameBoard = scene()->FindWithTag("Colorable");
    Tableau = scene()->FindWithTag("Tableau");
    TopGrid = scene()->FindWithTag("TopGrid");
}

void ThemeManager::Start() {
    // Until the last list is built, the lists not built yet would read as
    // every stored choice lying beyond its list: the highlights wait for 3.
    buildingLists_ = true;
    ChangeGameBoard(UserPrefs::Background());
    SetUpBackground();
    SetUpCardFaces();
    SetUpCardBack();
    buildingLists_ = false;
    UpdateUI();
}

void ThemeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- keys and entries

std::string ThemeManager::BoughtListKey(Enums::ThemeItem kind) {
    switch (kind) {
        case Enums::ThemeItem::CardFace: return "CardFace";
        case Enums::ThemeItem::CardBack: return "CardBack";
        case Enums::ThemeItem::Background: return "Background";
    }
    return "";
}

std::vector<Node*> ThemeManager::Entries(const Node* container) {
    // A rebuilt list's old entries stay children until the frame ends;
    // counting them would shift every index onto an entry about to vanish.
    std::vector<Node*> entries;
    if (!container) return entries;
    for (const auto& child : container->children())
        if (!child->IsDestroyed()) entries.push_back(child.get());
    return entries;
}

std::string ThemeManager::BackgroundResource(int i) { return "BG/BG (" + std::to_string(i + 1) + ")"; }

const std::vector<Themes>* ThemeManager::Records(Enums::ThemeItem kind) const {
    switch (kind) {
        case Enums::ThemeItem::CardFace: return &CardFaces;
        case Enums::ThemeItem::CardBack: return &CardBack;
        case Enums::ThemeItem::Background: return &Background;
    }
    return nullptr;
}

// ---------------------------------------------------------------- lists

void ThemeManager::SetUpBackground() { RebuildList(BackgroundList, Background); }
void ThemeManager::SetUpCardFaces() { RebuildList(CardFaceList, CardFaces); }
void ThemeManager::SetUpCardBack() { RebuildList(CardBackList, CardBack); }

void ThemeManager::RefreshItems(int i) {
    if (i == 0) SetUpCardFaces();
    else if (i == 1) SetUpCardBack();
    else if (i == 2) SetUpBackground();
}

void ThemeManager::RebuildList(Node* container, const std::vector<Themes>& records) {
    if (!container) return;
    // The old entries go at the end of the frame (Entries already skips them).
    for (Node* entry : Entries(container)) scene()->Destroy(entry);
    // The record is copied in before the entry wakes: waking reads it.
    for (const Themes& record : records) {
        std::unique_ptr<Node> built = ThemeItemPrefab ? ThemeItemPrefab() : nullptr;
        if (!built || !built->GetComponent<ThemeItem>()) {
            engine::Log::Warning(std::string(kExceptionPrefix) + "the theme item template made no ThemeItem");
            break;
        }
        // Nothing more to do with the entry: init sets it up before it wakes,
        // and Entries finds it among the container's children.
        (void)scene()->Instantiate(std::move(built), container, [&record](Node& n) {
            n.SetName(std::string(Enums::Name(record.themeItem)) + "Item" + std::to_string(record.id));
            ThemeItem* item = n.GetComponent<ThemeItem>();
            item->id = record.id;
            item->themeItem = record.themeItem;
            item->isBuyable = record.isBuyable;
            item->price = record.price;
            item->sprite = record.sprite;
        });
    }
    // The highlights follow the new entries.
    UpdateUI();
}

void ThemeManager::UpdateUI() {
    if (buildingLists_) return;
    engine::Log::Info(kUpdatingLine);
    for (Node* container : {CardFaceList, CardBackList, BackgroundList})
        for (Node* entry : Entries(container))
            if (engine::Image* image = HighlightImage(entry)) image->SetColor(kWhite);
    engine::Log::Info(kTryUpdatingLine);
    // In this order; a failure leaves the highlights after it off.
    std::string error;
    if (Highlight(CardFaceList, UserPrefs::CardFace(), "card-face", error) &&
        Highlight(CardBackList, UserPrefs::CardBack(), "card-back", error) &&
        Highlight(BackgroundList, UserPrefs::Background(), "background", error))
        return;
    engine::Log::Warning(kUpdateUiExceptionPrefix + error);
}

bool ThemeManager::Highlight(Node* container, int index, const char* listName, std::string& error) const {
    std::vector<Node*> entries = Entries(container);
    Node* entry = nullptr;
    for (Node* candidate : entries)
        if (auto* item = candidate->GetComponent<ThemeItem>(); item && item->id == index) entry = candidate;
    if (!entry) {
        error = "entry " + std::to_string(index) + " is outside the " + listName + " list of " +
                std::to_string(entries.size()) + " entries";
        return false;
    }
    engine::Image* image = HighlightImage(entry);
    if (!image) {
        error = "entry " + std::to_string(index) + " of the " + listName + " list has no highlight image";
        return false;
    }
    image->SetColor(selectedItemColor);
    return true;
}

// ---------------------------------------------------------------- applying

void ThemeManager::BroadcastToCards(const std::string& message) {
    if (Tableau) Tableau->BroadcastMessage(message, {}, false);
    if (TopGrid) TopGrid->BroadcastMessage(message, {}, false);
}

std::string ThemeManager::AssetFileOf(int id, Enums::ThemeItem kind) {
    switch (kind) {
        case Enums::ThemeItem::CardFace: return CardSpriteHolder::FaceAtlasFile(id);
        case Enums::ThemeItem::Background: return BackgroundResource(id) + ".txt";
        case Enums::ThemeItem::CardBack: return "";
    }
    return "";
}

Node* ThemeManager::ListOf(Enums::ThemeItem kind) const {
    switch (kind) {
        case Enums::ThemeItem::CardFace: return CardFaceList;
        case Enums::ThemeItem::CardBack: return CardBackList;
        case Enums::ThemeItem::Background: return BackgroundList;
    }
    return nullptr;
}

ThemeManager::Download ThemeManager::DownloadOf(int id, Enums::ThemeItem kind) const {
    auto it = downloads_.find({kind, id});
    return it == downloads_.end() ? Download::None : it->second;
}

void ThemeManager::Apply(int id, Enums::ThemeItem kind) {
    std::string file = AssetFileOf(id, kind);
    auto& files = engine::AssetFiles::Current();
    if (file.empty() || files.Present(file)) {
        wanted_.erase(kind);
        ApplyNow(id, kind);
        return;
    }
    wanted_[kind] = id;
    if (DownloadOf(id, kind) == Download::Running) return;
    downloads_[{kind, id}] = Download::Running;
    ShowDownload(id, kind);
    files.Fetch(file, [self = engine::Weak<ThemeManager>(this), id, kind](bool ok) {
        if (ThemeManager* manager = self.Get()) manager->OnFetched(id, kind, ok);
    });
}

void ThemeManager::OnFetched(int id, Enums::ThemeItem kind, bool ok) {
    if (ok)
        downloads_.erase({kind, id});
    else
        downloads_[{kind, id}] = Download::Failed;
    ShowDownload(id, kind);
    auto want = wanted_.find(kind);
    if (!ok || want == wanted_.end() || want->second != id) return;
    wanted_.erase(want);
    ApplyNow(id, kind);
}

void ThemeManager::ShowDownload(int id, Enums::ThemeItem kind) {
    for (Node* entry : Entries(ListOf(kind)))
        if (auto* item = entry->GetComponent<ThemeItem>(); item && item->id == id) item->ShowDownload(DownloadOf(id, kind));
}

void ThemeManager::ApplyNow(int id, Enums::ThemeItem kind) {
    switch (kind) {
        case Enums::ThemeItem::CardFace: ChangeCardFaces(id); break;
        case Enums::ThemeItem::Background: ChangeGameBoard(id); break;
        case Enums::ThemeItem::CardBack: ChangeCardBacks(id); break;
    }
}

void ThemeManager::ChangeCardFaces(int i) {
    // A set that arrived after the scene was built is read now; without its
    // atlas the cards would show no faces, so the choice stays as it was.
    const std::string atlas = CardSpriteHolder::FaceAtlasFile(i);
    const auto& files = engine::AssetFiles::Current();
    if (files.Known(atlas) && !files.Present(atlas)) {
        engine::Log::Warning(kFaceSetMissingLine);
        return;
    }
    if (CardSpriteHolder::instance) CardSpriteHolder::instance->EnsureFaceSet(i);
    CardSpriteHolder::cardFace = i;
    BroadcastToCards(Messages::RefreshCardFaces);
    UserPrefs::SetCardFace(i);
    UpdateUI();
}

void ThemeManager::ChangeCardBacks(int i) {
    CardSpriteHolder::cardBack = i;
    BroadcastToCards(Messages::RefreshCardBack);
    UserPrefs::SetCardBack(i);
    UpdateUI();
}

void ThemeManager::ChangeGameBoard(int i) {
    engine::Image* board = GameBoard ? GameBoard->GetComponent<engine::Image>() : nullptr;
    std::string error;
    std::shared_ptr<engine::Sprite> sprite = LoadBoardSprite(i, error);
    if (sprite && !board) error = "no table image tagged Colorable";
    if (!sprite || !board) {
        // The stored choice stays: nothing was shown.
        if (board) board->SetColor(kBoardFailureColor);
        engine::Log::Warning(kExceptionPrefix + error);
        return;
    }
    board->SetSprite(std::move(sprite));
    board->SetColor(kWhite);
    // Shown: remember the choice, free the old picture, move the highlight.
    UserPrefs::SetBackground(i);
    engine::Resources::UnloadUnusedAssets();
    UpdateUI();
}

void ThemeManager::setBG(int i) {
    engine::Image* board = GameBoard ? GameBoard->GetComponent<engine::Image>() : nullptr;
    const Themes* record = FindRecord(Background, i);
    if (!board || !record) {
        engine::Log::Warning(std::string(kExceptionPrefix) + "no background " + std::to_string(i) +
                             " to show on the table image");
        return;
    }
    board->SetSprite(record->sprite);
    board->SetColor(kWhite);
}

// ---------------------------------------------------------------- buying

void ThemeManager::BuyItem(int id, Enums::ThemeItem kind) {
    const std::vector<Themes>* records = Records(kind);
    const Themes* record = records ? FindRecord(*records, id) : nullptr;
    if (records && !record) {
        engine::Log::Warning(std::string(kExceptionPrefix) + "no entry " + std::to_string(id) + " in the " +
                             std::string(Enums::Name(kind)) + " list to offer");
        return;
    }
    BuyItemManager::id = id;
    BuyItemManager::cost = record ? record->price : kUnknownKindCost;
    BuyItemManager::themeItem = kind;
    ShowPopup();
}

void ThemeManager::ShowPopup() {
    if (!BuyItemPopup) return;
    // A pop-up already up is switched off first so that it sets itself up
    // again for the new offer.
    auto* hud = BuyItemPopup->GetComponent<IHUD>();
    if (BuyItemPopup->activeSelf()) {
        if (hud) hud->SetActive(false);
        else BuyItemPopup->SetActive(false);
    }
    // The shop under it already dims the table.
    if (hud) hud->SetActive(true);
    else BuyItemPopup->SetActive(true);
}

void ThemeManager::AddToBoughtItemList(int id, Enums::ThemeItem kind) {
    std::string key = BoughtListKey(kind);
    if (key.empty()) return;
    auto& prefs = engine::Prefs::Current();
    prefs.SetString(key, prefs.GetString(key) + std::to_string(id) + ",");
    // The rebuilt entry wakes without its price tag.
    RefreshItems(int(kind));
}

}  // namespace klondike
