#pragma once
#include <functional>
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

private:
    void RefreshItems(int i);
    void RebuildList(engine::Node* container, const std::vector<Themes>& records);
    // The record list of a kind; null for an unknown kind.
    const std::vector<Themes>* Records(Enums::ThemeItem kind) const;
    // Tints entry `index` of container; false with the reason in error when there is none.
    bool Highlight(engine::Node* container, int index, const char* listName, std::string& error) const;
    void BroadcastToCards(const std::string& message);
    void ShowPopup();

    bool buildingLists_ = false;
};

}  // namespace klondike
