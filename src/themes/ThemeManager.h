#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/Enums.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "themes/Themes.h"

namespace klondike {

// The theme shop: builds the three lists of entries, applies the chosen card
// faces, card backs and table background, highlights the applied entry of
// each list and records purchases.
class ThemeManager : public engine::Component {
public:
    static inline ThemeManager* instance = nullptr;

    // The list containers: their children are the entries, in list order.
    engine::Node* CardFaceList = nullptr;
    engine::Node* CardBackList = nullptr;
    engine::Node* BackgroundList = nullptr;
    // Builds one entry: a node carrying a ThemeItem whose first child has the highlight Image.
    std::function<std::unique_ptr<engine::Node>()> ThemeItemPrefab;
    engine::Node* BuyItemPopup = nullptr;
    std::vector<Themes> CardFaces;
    std::vector<Themes> CardBack;
    std::vector<Themes> Background;
    // Found at creation by their tags "Colorable", "Tableau" and "TopGrid".
    engine::Node* GameBoard = nullptr;
    engine::Node* Tableau = nullptr;
    engine::Node* TopGrid = nullptr;
    glm::vec4 selectedItemColor{0.4f, 1.0f, 0.4f, 1.0f};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeCardFaces(int i);
    void ChangeCardBacks(int i);
    // Shows background i, decoded from its text resource "BG/BG (i+1)".
    void ChangeGameBoard(int i);
    // Shows background i from its record's own picture instead.
    void setBG(int i);
    // Applies an owned entry: at once when its art is there, else once its
    // file has been fetched, while its entry shows the download. Of several
    // entries of a kind asked for while downloading, the last one applies.
    void Apply(int id, Enums::ThemeItem kind);
    enum class Download { None, Running, Failed };
    // How the last fetch of an entry's art went (None: nothing to fetch, or done).
    Download DownloadOf(int id, Enums::ThemeItem kind) const;
    // The asset file an entry's art comes from when it may be held back ("faces/set3.png",
    // "BG/BG (2).txt"); empty for art that is always there (the backs).
    static std::string AssetFileOf(int id, Enums::ThemeItem kind);

    // Offers an entry in the confirm pop-up.
    void BuyItem(int id, Enums::ThemeItem kind);
    // Records a purchase and rebuilds that kind's list.
    void AddToBoughtItemList(int id, Enums::ThemeItem kind);
    // Re-applies the highlights to the entries of the stored choices.
    void UpdateUI();

    void SetUpBackground();
    void SetUpCardFaces();
    void SetUpCardBack();

    // The key of a kind's bought list ("CardFace", "CardBack", "Background");
    // empty for an unknown kind.
    static std::string BoughtListKey(Enums::ThemeItem kind);
    // The entries of a container, leaving out those waiting to be destroyed.
    static std::vector<engine::Node*> Entries(const engine::Node* container);
    // "BG/BG (i+1)".
    static std::string BackgroundResource(int i);

    static constexpr glm::vec4 kBoardFailureColor{0.35f, 0.8f, 0.35f, 1.0f};
    static constexpr int kUnknownKindCost = 99999;
    static constexpr const char* kExceptionPrefix = "Exception: ";
    static constexpr const char* kUpdateUiExceptionPrefix = "Exception UpdateUI: ";
    static constexpr const char* kUpdatingLine = "Updating Ui...";
    static constexpr const char* kTryUpdatingLine = "Try To Updating Ui";
    static constexpr const char* kFaceSetMissingLine = "The chosen card faces could not be loaded";

private:
    void RefreshItems(int i);
    void RebuildList(engine::Node* container, const std::vector<Themes>& records);
    // The record list of a kind; null for an unknown kind.
    const std::vector<Themes>* Records(Enums::ThemeItem kind) const;
    // Tints entry `index` of container; false with the reason in error when there is none.
    bool Highlight(engine::Node* container, int index, const char* listName, std::string& error) const;
    void BroadcastToCards(const std::string& message);
    void ShowPopup();
    void ApplyNow(int id, Enums::ThemeItem kind);
    void OnFetched(int id, Enums::ThemeItem kind, bool ok);
    void ShowDownload(int id, Enums::ThemeItem kind);
    engine::Node* ListOf(Enums::ThemeItem kind) const;

    bool buildingLists_ = false;
    std::map<std::pair<Enums::ThemeItem, int>, Download> downloads_;
    // The entry of each kind asked for last while its art was on its way.
    std::map<Enums::ThemeItem, int> wanted_;
};

}  // namespace klondike
