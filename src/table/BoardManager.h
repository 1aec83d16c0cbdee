#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Constants.h"
#include "piles/AutofitCard.h"
#include "platform/Component.h"
#include "platform/GroupFader.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace klondike {

class AnimationQueueController;
class Card;
class Foundation;
class Stock;
class Tableau;
class Waste;

// The table controller: the deck, the random and winning deals, the game
// flow (new game, replay, continue, exit, the checks after every landing,
// the win), the table lock and the queries over the piles.
class BoardManager : public engine::Component {
public:
    static inline BoardManager* instance = nullptr;
    static inline bool isWinningDeal = false;
    static inline bool IsClickOn = true;
    // A given deal order (cardIDs in dealt positions 0..51) that replaces the
    // shuffle of the first random deal of a run; set by the --deck option.
    static inline std::vector<int> presetDeckOrder;

    // ---- scene references (set by the scene builder before creation)
    std::function<std::unique_ptr<engine::Node>()> cardPrefab;
    engine::Node* cardsPoolObj = nullptr;
    engine::Node* noMoreMovesPopup = nullptr;
    engine::GroupFader* tryMorePopup = nullptr;
    engine::Node* finishPopup = nullptr;
    engine::Node* collectReward = nullptr;
    engine::Node* particalePlayer = nullptr;

    // ---- state
    std::vector<engine::Node*> cardsPool;
    bool isReplay = false;
    bool isGameWon() const { return isGameWon_; }
    std::array<Tableau*, 7> tableaus{};
    std::array<Foundation*, 4> foundations{};
    Waste* waste = nullptr;
    Stock* stock = nullptr;
    AnimationQueueController* animationQueueController = nullptr;
    bool tableauCardsExposed = false;
    bool probablyLostGameContinued = false;
    bool IsDealing() const;
    // From the start of a deal until its last stock card has landed.
    bool IsDealLanding() const { return dealLanding_; }

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    // A card's landing has ended (it rests where it flew to).
    void CardLandingEnded(const engine::Node* card);
    void OnDestroy() override;
    bool OnMessage(const std::string& message, const engine::MessageArg& arg) override;

    // ---- deck and deal
    void PrepareObjectsPool();
    void ResetState();
    void ShuffleCards();
    bool CheckIfGameIsPossibleToPlay() const;
    static bool ThereIsAnyAceAvailable(const std::vector<Card*>& cards);
    static bool ThereIsAnyMovePossible(const std::vector<Card*>& cards);
    static bool CheckIfCardFitToAnyAvailablePlace(const Card* cardToFit, const std::vector<Card*>& cards);
    void BackCardsToInitialState();
    engine::Routine DealCards();
    engine::Routine DealSolvableCards();
    void CardDealt();
    // The winning deal's assignment of all 52 cards to sCardsPool, in one go
    // (its deal routine runs it right after initializeData).
    void AssignSolvableCards();

    // ---- winning deal bookkeeping
    void initializeData();
    int getTopCardIndex(int suit);
    struct ArrangeCardValues {
        static int Compare(const Card* x, const Card* y);
    };
    std::array<int, 4> topCardindex{};
    std::array<std::vector<engine::Node*>, 8> sCardsPool;
    std::vector<int> SUIT;
    std::vector<int> PILE;
    // sCardsPool's piles: the seven columns, then the stock.
    static constexpr int kStockPile = 7;
    static constexpr int kStockSize = Constants::CARDS_IN_DECK - Constants::STOCK_START_INDEX;  // 24

    // ---- controls
    void NewGame();
    void Replay();
    void ContinueGame();
    void Exit();
    void CollectReward();
    void ToggleClickOnOff();
    void ToggleWinningDealOnOff();
    void LockBoardForOneFrame();
    void LockBoard();
    void UnlockBoard();
    bool IsBoardLocked() const;
    void showTryMoreApp(bool state);

    // ---- queries
    std::vector<Card*> GetCurrentWasteCards(bool searchAllStockAndWaste) const;
    std::vector<Card*> GetCurrentStockCards() const;
    std::vector<Card*> GetTableauCards() const;
    std::vector<Card*> GetOnTopTableauCards(std::vector<engine::Node*>& emptyTableaus) const;
    std::vector<Card*> GetOnTopTableauCards() const;
    std::vector<Card*> GetFoundationCards(std::vector<engine::Node*>& emptyFoundations) const;
    bool TryAutoFitCard(Card* card);

    // ---- checks
    bool CheckIfGameCanBeAutocomplete();
    // What autocomplete needs to finish the deal by itself: every tableau card
    // face up and, in draw-three and Vegas games, the stock nearly out.
    bool CanBeFinishedByItself() const;
    // Cards on the foundations: what a finishing run makes progress in.
    int FoundationCardCount() const;
    bool CheckIfGameComplete();
    void FinishGame();

private:
    void ReadSwitches();
    void FindPiles();
    bool CheckDraw3OrVegasStockState() const;
    void showAd();
    std::vector<Card*> PoolCards() const;
    void StartDeal(engine::Routine routine);
    void DealToTableau(int column, int row, engine::Node* cardNode, bool lastOfTableau);
    void DealToStock(engine::Node* cardNode, bool last);
    bool ApplyPresetDeckOrder();
    bool HasFullDeck() const;
    float TableauStep(const Card* card) const;
    std::function<void()> CardDealtOnce();

    bool isGameWon_ = false;
    engine::GroupFader* tableFader = nullptr;
    std::unique_ptr<AutofitCard> autofitCard;
    engine::RoutineHandle dealCardsCoroutine;
    // Raised by every deal: a CardDealt callback left on a card by an earlier
    // deal must not unlock the table or wipe the undo history later.
    int dealSerial_ = 0;
    // From the start of a deal until its last stock card has landed: the
    // landing checks wait for the whole table.
    bool dealLanding_ = false;
    std::function<void()> LastStockCardDealt();
    engine::Weak<engine::Node> lastStockCard_;
    engine::Node* lastStockCardFlight_ = nullptr;
    std::function<void()> onLastStockCard_;
    void TryEndDealLanding();
};

}  // namespace klondike
