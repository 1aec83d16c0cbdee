#include "table/BoardManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "assist/Autocomplete.h"
#include "assist/HintManager.h"
#include "cards/Card.h"
#include "cards/CardRules.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "piles/Foundation.h"
#include "piles/PileCards.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "promo/AdManager.h"
#include "promo/MoreGames.h"
#include "scoring/MatchStatistics.h"
#include "screen/BehaviourSettings.h"
#include "screen/SoundManager.h"
#include "screen/UIManager.h"
#include "table/Randomizer.h"
#include "themes/CoinManager.h"
#include "undo/SaveManager.h"

namespace klondike {

namespace {
constexpr const char* kClickOnKey = "isclickon";
constexpr const char* kWinningDealKey = "isWinningDeal";
constexpr const char* kCatalogueCache = "App_Data.bin";
constexpr float kFirstCardDelay = 0.05f;
constexpr float kTableauCardInterval = 0.015f;
constexpr float kStockCardInterval = 0.001f;

const char* Word(bool value) { return value ? "true" : "false"; }

Card* CardOf(const engine::Node* node) { return node ? node->GetComponent<Card>() : nullptr; }


template <class Pile>
std::vector<Pile*> SortedByName(std::vector<Pile*> piles) {
    std::stable_sort(piles.begin(), piles.end(),
                     [](const Pile* a, const Pile* b) { return a->node()->name() < b->node()->name(); });
    return piles;
}

bool IsAvailable(size_t position) {
    if (position >= size_t(Constants::STOCK_START_INDEX)) return true;
    const auto& faceUp = Constants::availableCardsIndexes;
    return std::find(faceUp.begin(), faceUp.end(), int(position)) != faceUp.end();
}

void PlayPickSound() {
    if (SoundManager::instance) SoundManager::instance->PlayPickCardSound();
}

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void BoardManager::Awake() {
    instance = this;
    ReadSwitches();
    SetActive(particalePlayer, false);
    try {
        FindPiles();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

void BoardManager::Start() {
    PrepareObjectsPool();
    ResetState();
    showTryMoreApp(false);
}

void BoardManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool BoardManager::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message == Messages::ResetState) {
        ResetState();
        return true;
    }
    if (message == Messages::UnlockBoard) {
        UnlockBoard();
        return true;
    }
    return false;
}

void BoardManager::ReadSwitches() {
    auto& prefs = engine::Prefs::Current();
    IsClickOn = prefs.GetString(kClickOnKey) != "false";
    if (IsClickOn) prefs.SetString(kClickOnKey, "true");
    isWinningDeal = prefs.GetString(kWinningDealKey) == "true";
}

// Fills the references in order and stops at the first one the scene lacks;
// the ones after it stay unset.
void BoardManager::FindPiles() {
    engine::Scene* s = scene();
    if (!s) throw std::runtime_error("BoardManager is not in a scene");

    auto foundTableaus = SortedByName(s->FindObjectsOfType<Tableau>());
    for (size_t i = 0; i < tableaus.size() && i < foundTableaus.size(); ++i) tableaus[i] = foundTableaus[i];
    if (foundTableaus.size() < tableaus.size()) throw std::runtime_error("Not enough Tableau piles in the scene");

    auto foundFoundations = SortedByName(s->FindObjectsOfType<Foundation>());
    for (size_t i = 0; i < foundations.size() && i < foundFoundations.size(); ++i)
        foundations[i] = foundFoundations[i];
    if (foundFoundations.size() < foundations.size())
        throw std::runtime_error("Not enough Foundation piles in the scene");

    animationQueueController = s->FindObjectOfType<AnimationQueueController>();
    if (!animationQueueController) throw std::runtime_error("No AnimationQueueController in the scene");
    waste = s->FindObjectOfType<Waste>();
    if (!waste) throw std::runtime_error("No Waste in the scene");
    stock = s->FindObjectOfType<Stock>();
    if (!stock) throw std::runtime_error("No Stock in the scene");
    tableFader = node()->GetComponent<engine::GroupFader>();
    if (!tableFader) throw std::runtime_error("No GroupFader on the table");
    autofitCard = std::make_unique<AutofitCard>();
}

bool BoardManager::IsDealing() const { return dealCardsCoroutine && IsRunning(dealCardsCoroutine); }

// ---------------------------------------------------------------- the deck

void BoardManager::PrepareObjectsPool() {
    if (!cardPrefab) {
        engine::Log::Error("There is no card prefab");
        return;
    }
    for (int i = 0; i < Constants::CARDS_IN_DECK; ++i) {
        std::unique_ptr<engine::Node> built = cardPrefab();
        Card* card = CardOf(built.get());
        if (!card) {
            engine::Log::Error("There is no Card component in card prefab");
            return;
        }
        // Identity is set before the card joins the scene, so its creation and
        // start already see the right face.
        card->cardID = i;
        card->cardValue = Enums::CardValue(i % Constants::CARDS_IN_COLOR + 1);
        card->cardColor = Enums::CardColor(i / Constants::CARDS_IN_COLOR);
        built->SetName(std::string(Enums::Name(card->cardColor)) + "_" + std::string(Enums::Name(card->cardValue)));
        cardsPool.push_back(node()->AddChild(std::move(built)));
    }
    BackCardsToInitialState();
}

bool BoardManager::HasFullDeck() const {
    if (cardsPool.size() != size_t(Constants::CARDS_IN_DECK)) return false;
    return std::all_of(cardsPool.begin(), cardsPool.end(), [](const engine::Node* n) { return CardOf(n); });
}

void BoardManager::BackCardsToInitialState() {
    if (!cardsPoolObj) return;
    for (engine::Node* card : cardsPool) {
        card->SetParent(cardsPoolObj, true);
        card->SetAnchoredPosition({0, 0});
        card->SetLocalScale({1, 1, 1});
        card->SetAsLastSibling();
    }
}

std::vector<Card*> BoardManager::PoolCards() const {
    std::vector<Card*> cards;
    cards.reserve(cardsPool.size());
    for (const engine::Node* n : cardsPool) cards.push_back(CardOf(n));
    return cards;
}

// ---------------------------------------------------------------- preparing a deal

void BoardManager::ResetState() {
    // A fresh deal: nothing won, nothing exposed, no "continue" chosen.
    SetActive(particalePlayer, false);
    isGameWon_ = false;
    tableauCardsExposed = false;
    probablyLostGameContinued = false;
    ++dealSerial_;
    dealLanding_ = true;

    engine::Routine routine;
    if (isWinningDeal) {
        // The winning deal hands cards out by suit and rank from a sorted pool.
        std::stable_sort(cardsPool.begin(), cardsPool.end(), [](const engine::Node* a, const engine::Node* b) {
            return ArrangeCardValues::Compare(CardOf(a), CardOf(b)) < 0;
        });
        routine = DealSolvableCards();
    } else {
        // A given order replaces the first shuffle; a replay keeps the order.
        if (!ApplyPresetDeckOrder() && !isReplay) ShuffleCards();
        routine = DealCards();
    }
    // Every card waits in the neutral pile, in pool order.
    BackCardsToInitialState();
    // The undo history learns which cards it tracks.
    if (SaveManager::instance) SaveManager::instance->SetGameCardsSet(cardsPool);
    // One deal at a time: the new routine's first step runs inside this call.
    if (IsDealing()) StopRoutine(dealCardsCoroutine);
    dealCardsCoroutine = {};
    dealCardsCoroutine = StartRoutine(std::move(routine));
}

bool BoardManager::ApplyPresetDeckOrder() {
    if (presetDeckOrder.empty()) return false;
    std::vector<int> order = std::move(presetDeckOrder);
    presetDeckOrder.clear();

    std::vector<engine::Node*> byId(Constants::CARDS_IN_DECK, nullptr);
    for (engine::Node* n : cardsPool)
        if (Card* card = CardOf(n); card && card->cardID >= 0 && card->cardID < Constants::CARDS_IN_DECK)
            byId[size_t(card->cardID)] = n;
    std::vector<engine::Node*> ordered;
    for (int id : order) {
        if (id < 0 || id >= Constants::CARDS_IN_DECK || !byId[size_t(id)]) break;
        ordered.push_back(std::exchange(byId[size_t(id)], nullptr));  // a repeated id finds nullptr
    }
    if (order.size() != size_t(Constants::CARDS_IN_DECK) || ordered.size() != order.size() ||
        ordered.size() != cardsPool.size()) {
        engine::Log::Warning("Preset deck order is not a full deck; shuffling instead");
        return false;
    }
    cardsPool = std::move(ordered);
    return true;
}

void BoardManager::ShuffleCards() {
    if (!HasFullDeck()) {
        engine::Log::Error("The cards pool is not a full deck");
        return;
    }
    // Sattolo's pass: q < p, so every pass is one cycle through all positions and
    // no card stays where it was. Passes repeat on the current order until the
    // deal has something to play.
    do {
        for (size_t p = cardsPool.size() - 1; p >= 1; --p) {
            int q = Randomizer::GetRandomNumber(0, int(p));
            std::swap(cardsPool[p], cardsPool[size_t(q)]);
        }
    } while (!CheckIfGameIsPossibleToPlay());
    engine::Resources::UnloadUnusedAssets();
}

bool BoardManager::CheckIfGameIsPossibleToPlay() const {
    std::vector<Card*> cards = PoolCards();
    return ThereIsAnyAceAvailable(cards) || ThereIsAnyMovePossible(cards);
}

bool BoardManager::ThereIsAnyAceAvailable(const std::vector<Card*>& cards) {
    for (size_t i = 0; i < cards.size(); ++i)
        if (IsAvailable(i) && cards[i] && cards[i]->cardValue == Enums::CardValue::Ace) return true;
    return false;
}

bool BoardManager::ThereIsAnyMovePossible(const std::vector<Card*>& cards) {
    for (size_t i = 0; i < cards.size(); ++i)
        if (IsAvailable(i) && cards[i] && CheckIfCardFitToAnyAvailablePlace(cards[i], cards)) return true;
    return false;
}

bool BoardManager::CheckIfCardFitToAnyAvailablePlace(const Card* cardToFit, const std::vector<Card*>& cards) {
    if (!cardToFit) return false;
    for (int index : Constants::availableCardsIndexes) {
        if (size_t(index) >= cards.size() || !cards[size_t(index)]) continue;
        const Card* place = cards[size_t(index)];
        if (FitsOnTableau(*place, *cardToFit)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- dealing

float BoardManager::TableauStep(const Card* card) const {
    float height = card->size.y;
    if (!BehaviourSettings::instance) return height + Constants::TABLEAU_SPACING;
    return BehaviourSettings::instance->CalculateCardsOffset(height) * BehaviourSettings::instance->GetScaleFactor();
}

std::function<void()> BoardManager::CardDealtOnce() {
    // A card may keep its finish callback after it has run; this one answers
    // only once, and only within the deal that registered it.
    auto fired = std::make_shared<bool>(false);
    return [self = engine::Weak<BoardManager>(this), serial = dealSerial_, fired] {
        if (*fired || !self || self->dealSerial_ != serial) return;
        *fired = true;
        self->CardDealt();
    };
}

void BoardManager::DealToTableau(int column, int row, engine::Node* cardNode, bool lastOfTableau) {
    Card* card = CardOf(cardNode);
    PlayPickSound();
    if (row == column) card->SetIsReversed(false);
    cardNode->SetParent(stock->node()->parent(), true);
    cardNode->SetAsLastSibling();
    card->SetReturnPoint(tableaus[size_t(column)]->node(), {0, -float(row) * TableauStep(card), 0});
    card->MoveCard(Constants::DEAL_ANIM_TIME);
    if (lastOfTableau) card->RegisterOnAnimationFinishCB(CardDealtOnce());
}

void BoardManager::DealToStock(engine::Node* cardNode, bool last) {
    Card* card = CardOf(cardNode);
    cardNode->SetParent(stock->node()->parent(), true);
    cardNode->SetAsLastSibling();
    card->SetReturnPoint(stock->node(), {0, 0, 0});
    card->MoveCard(Constants::DEAL_ANIM_TIME);
    if (!last) return;
    lastStockCard_ = cardNode;
    lastStockCardFlight_ = cardNode->parent();
    onLastStockCard_ = LastStockCardDealt();
}

// The deal's last stock card is watched, not hooked on its finish callback: a
// draw (or a hint) that takes the card on the frame it lands registers its
// own callback over it, and the deal would never end.
void BoardManager::Update() { TryEndDealLanding(); }

void BoardManager::CardLandingEnded(const engine::Node* card) {
    if (card && card == lastStockCard_.Get()) TryEndDealLanding();
}

// Landed, and its landing's end has run: what waits for the deal (a hint
// lifting the stock's next card, a draw) may take the card from here on.
void BoardManager::TryEndDealLanding() {
    if (!onLastStockCard_) return;
    const Card* last = CardOf(lastStockCard_.Get());
    if (last && (lastStockCard_->parent() == lastStockCardFlight_ || !last->IsAtRest())) return;
    auto landed = std::exchange(onLastStockCard_, {});
    lastStockCard_.Reset();
    landed();
}

std::function<void()> BoardManager::LastStockCardDealt() {
    return [self = engine::Weak<BoardManager>(this), serial = dealSerial_, dealt = CardDealtOnce()] {
        if (!self || self->dealSerial_ != serial) return;
        self->dealLanding_ = false;
        dealt();
        if (self->stock) self->stock->ReleaseHeldDraw();
        // The check this card's landing skipped, now over the whole dealt table.
        self->CheckIfGameCanBeAutocomplete();
    };
}

engine::Routine BoardManager::DealCards() {
    // Lock the table and mark the queue busy while the cards fly.
    engine::Log::Info("Dealing Wiht Random Deal Algorithm");
    if (!HasFullDeck() || !stock || !tableaus.back()) {
        engine::Log::Error("The table is not set up for a deal");
        dealCardsCoroutine = {};
        co_return;
    }
    LockBoard();
    if (animationQueueController) animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
    co_await engine::Wait(kFirstCardDelay);

    // Tableau, column by column; the 28th card goes straight on to the stock.
    int index = 0;
    for (int i = 0; i < Constants::NUMBER_OF_TABLEAUS; ++i) {
        for (int j = 0; j <= i; ++j) {
            bool last = index + 1 == Constants::STOCK_START_INDEX;
            DealToTableau(i, j, cardsPool[size_t(index)], last);
            ++index;
            if (!last) co_await engine::Wait(kTableauCardInterval);
        }
    }
    // Stock, silently.
    for (int k = Constants::STOCK_START_INDEX; k < Constants::CARDS_IN_DECK; ++k) {
        bool last = k == Constants::CARDS_IN_DECK - 1;
        DealToStock(cardsPool[size_t(k)], last);
        if (!last) co_await engine::Wait(kStockCardInterval);
    }
    // Done.
    dealCardsCoroutine = {};
}

void BoardManager::CardDealt() {
    // The table opens with the 28th tableau card; the moves made from then
    // on, while the stock cards still land, are the player's and stay
    // undoable: only the first call starts the history afresh.
    if (dealLanding_ && SaveManager::instance) SaveManager::instance->ClearSaveList();
    AnimationQueueController* queue = animationQueueController;
    // The second call comes with the last stock card, and the table has been
    // open for play since the first: a request running then (a hint, a tap,
    // an undo) owns the queue's status and the table lock, and ends itself.
    if (queue && !queue->lastRunAnimation.empty()) return;
    UnlockBoard();
    if (!queue) return;
    // The undo and hint buttons stay live while the cards fly. What they
    // queued starts now: left waiting behind an idle queue, it would start
    // right after the player's next request and act on that move.
    queue->CastNextAnimation();
}

// ---------------------------------------------------------------- the winning deal
// (the arrangement itself is in WinningDeal.cpp)

engine::Routine BoardManager::DealSolvableCards() {
    // Lock the table, reset the bookkeeping, mark the queue busy.
    engine::Log::Info("Dealing Wiht Winning Deal Algorithm");
    if (!HasFullDeck() || !stock || !tableaus.back()) {
        engine::Log::Error("The table is not set up for a deal");
        dealCardsCoroutine = {};
        co_return;
    }
    LockBoard();
    initializeData();
    if (animationQueueController) animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
    co_await engine::Wait(kFirstCardDelay);

    // Hand every card to a pile, within this one step.
    AssignSolvableCards();

    // Tableau: the j-th card given to column i lands j-th from the bottom.
    int index = 0;
    for (int i = 0; i < Constants::NUMBER_OF_TABLEAUS; ++i) {
        for (int j = 0; j <= i; ++j) {
            bool last = index + 1 == Constants::STOCK_START_INDEX;
            DealToTableau(i, j, sCardsPool[size_t(i)][size_t(j)], last);
            ++index;
            if (!last) co_await engine::Wait(kTableauCardInterval);
        }
    }
    // Stock, in assignment order.
    for (int k = 0; k < kStockSize; ++k) {
        bool last = k == kStockSize - 1;
        DealToStock(sCardsPool[kStockPile][size_t(k)], last);
        if (!last) co_await engine::Wait(kStockCardInterval);
    }
    // Done.
    dealCardsCoroutine = {};
}

// ---------------------------------------------------------------- controls

void BoardManager::NewGame() {
    isReplay = false;
    if (UIManager::instance) UIManager::instance->ResetGameState();
    else engine::Log::Error("There is no UIManager to reset the game");
}

void BoardManager::Replay() {
    isReplay = true;
    if (UIManager::instance) UIManager::instance->ResetGameState();
    else engine::Log::Error("There is no UIManager to reset the game");
}

void BoardManager::ContinueGame() { probablyLostGameContinued = true; }

void BoardManager::Exit() {
    // Without a catalogue service to ask, leaving is the offline case too.
    bool online = MoreGames::CanFetch();
    bool cached = engine::Files::Current().Exists(kCatalogueCache);
    // Offline with nothing to show in the exit pop-up: just quit.
    if (!online && !cached) {
        engine::Application::Current().RequestQuit();
        return;
    }
    // Offline with a cached catalogue: the more-games panel builds its list
    // from the file at its next fixed step.
    if (!online) MoreGames::isLoaded = true;
    // The exit pop-up.
    showTryMoreApp(true);
}

void BoardManager::CollectReward() {
    // The balance comes from the preferences file and may have been edited to
    // anything: a sum past the int range is held at its top, not wrapped round
    // to a negative (which the store would then clamp to nothing).
    int coins = CoinManager::Coins();
    int headroom = std::numeric_limits<int>::max() - Constants::WIN_REWARD_COIN;
    CoinManager::SetCoins(coins > headroom ? std::numeric_limits<int>::max() : coins + Constants::WIN_REWARD_COIN);
}

void BoardManager::ToggleClickOnOff() {
    IsClickOn = !IsClickOn;
    engine::Prefs::Current().SetString(kClickOnKey, Word(IsClickOn));
    engine::Log::Info(std::string("IsClickOn: ") + Word(IsClickOn));
}

void BoardManager::ToggleWinningDealOnOff() {
    isWinningDeal = !isWinningDeal;
    engine::Prefs::Current().SetString(kWinningDealKey, Word(isWinningDeal));
    engine::Log::Info(std::string("isWinningDeal: ") + Word(isWinningDeal));
}

void BoardManager::LockBoardForOneFrame() {
    LockBoard();
    Invoke(Messages::UnlockBoard, engine::Time::fixedDeltaTime);
}

void BoardManager::LockBoard() {
    if (tableFader) tableFader->blocksRaycasts = false;
}

void BoardManager::UnlockBoard() {
    if (tableFader) tableFader->blocksRaycasts = true;
}

bool BoardManager::IsBoardLocked() const { return tableFader && !tableFader->blocksRaycasts; }

void BoardManager::showTryMoreApp(bool state) {
    if (!tryMorePopup) return;
    tryMorePopup->SetAlpha(state ? 1.0f : 0.0f);
    tryMorePopup->interactable = state;
    tryMorePopup->blocksRaycasts = state;
}

void BoardManager::showAd() {
    engine::Log::Info("ShowInterstialAd requested");
    if (!AdManager::instance) return;
    AdManager::instance->setClick();
    AdManager::instance->ShowInterstialAd();
}

// ---------------------------------------------------------------- queries

std::vector<Card*> BoardManager::GetCurrentWasteCards(bool searchAllStockAndWaste) const {
    std::vector<Card*> cards = PileCards::Of(waste ? waste->node() : nullptr);
    if (searchAllStockAndWaste || cards.empty()) return cards;
    return {cards.back()};
}

std::vector<Card*> BoardManager::GetCurrentStockCards() const {
    return PileCards::Of(stock ? stock->node() : nullptr);
}

std::vector<Card*> BoardManager::GetTableauCards() const {
    std::vector<Card*> cards;
    for (const Tableau* tableau : tableaus) {
        if (!tableau) continue;
        for (Card* card : tableau->node()->GetComponentsInChildren<Card>(false))
            if (!card->isReversed()) cards.push_back(card);
    }
    return cards;
}

std::vector<Card*> BoardManager::GetOnTopTableauCards(std::vector<engine::Node*>& emptyTableaus) const {
    std::vector<Card*> cards;
    for (const Tableau* tableau : tableaus) {
        if (!tableau) continue;
        std::vector<Card*> pile = PileCards::Of(tableau->node());
        if (pile.empty()) emptyTableaus.push_back(tableau->node());
        else cards.push_back(pile.back());
    }
    return cards;
}

std::vector<Card*> BoardManager::GetOnTopTableauCards() const {
    std::vector<engine::Node*> unused;
    return GetOnTopTableauCards(unused);
}

std::vector<Card*> BoardManager::GetFoundationCards(std::vector<engine::Node*>& emptyFoundations) const {
    std::vector<Card*> cards;
    for (const Foundation* foundation : foundations) {
        if (!foundation) continue;
        std::vector<Card*> pile = PileCards::Of(foundation->node());
        if (pile.empty()) emptyFoundations.push_back(foundation->node());
        else cards.push_back(pile.back());
    }
    return cards;
}

bool BoardManager::TryAutoFitCard(Card* card) { return autofitCard && autofitCard->TryAutoFitCard(card); }

// ---------------------------------------------------------------- checks after a landing

bool BoardManager::CheckIfGameCanBeAutocomplete() {
    // Landings during a deal, a hint or autocomplete check nothing. The
    // table opens when the 28th tableau card lands, while stock cards are
    // still flying: a search then would miss them and could report a dealt
    // game as lost, so the checks wait until the deal's
    // last card has landed; LastStockCardDealt then checks the whole table.
    if (IsBoardLocked() || dealLanding_) return false;
    // No move left while the tableau is still closed: offer to give up. Once a
    // check has found the tableau open, the search is skipped.
    if (!probablyLostGameContinued && !tableauCardsExposed && HintManager::instance &&
        !HintManager::instance->SearchForPossibilitiesOfMove(true)) {
        SetActive(noMoreMovesPopup, true);
        showAd();
        return false;
    }
    // A face-down card anywhere keeps the game going by hand.
    for (const Tableau* tableau : tableaus) {
        if (tableau && !tableau->CheckIfTableauHasAllCardExposed()) {
            tableauCardsExposed = false;
            return false;
        }
    }
    // Every tableau card is face up.
    tableauCardsExposed = true;
    // Draw-three and Vegas games finish by hand until the stock is nearly out.
    if (!CheckDraw3OrVegasStockState()) return false;
    // The win, if it is one.
    CheckIfGameComplete();
    // Offer autocomplete (it shows itself once per deal).
    if (Autocomplete::instance) Autocomplete::instance->SetButtonState(true);
    return true;
}

bool BoardManager::CanBeFinishedByItself() const {
    for (const Tableau* tableau : tableaus)
        if (tableau && !tableau->CheckIfTableauHasAllCardExposed()) return false;
    return CheckDraw3OrVegasStockState();
}

int BoardManager::FoundationCardCount() const {
    int count = 0;
    for (const Foundation* foundation : foundations)
        if (foundation) count += int(PileCards::Count(foundation->node()));
    return count;
}

bool BoardManager::CheckDraw3OrVegasStockState() const {
    const MatchStatistics* statistics = MatchStatistics::instance;
    if (!statistics || (!statistics->isDraw3() && !statistics->IsVegasGame())) return true;
    size_t left = GetCurrentStockCards().size() + GetCurrentWasteCards(true).size();
    return left < 2;
}

bool BoardManager::CheckIfGameComplete() {
    for (const Foundation* foundation : foundations) {
        if (!foundation || !foundation->CheckIsFoundationComplete()) {
            isGameWon_ = false;
            return false;
        }
    }
    FinishGame();
    return true;
}

void BoardManager::FinishGame() {
    if (!isGameWon_) {
        isGameWon_ = true;
        if (MatchStatistics::instance) {
            MatchStatistics::instance->StopTime();
            MatchStatistics::instance->ShowFinalInfo();
        }
        SetActive(finishPopup, true);
        SetActive(collectReward, true);
        SetActive(particalePlayer, true);
    }
    showAd();
}

}  // namespace klondike
