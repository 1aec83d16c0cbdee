#include "assist/Autocomplete.h"

#include "cards/Card.h"
#include "motion/AnimationQueueController.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "piles/Stock.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
constexpr float kStepWait = 0.15f;  // game time; 0.1 s of real time at the autocomplete speed
// Longest a step may take to come to rest (game time) before the run gives up.
constexpr float kStepTimeout = 5.0f;

// The step's cards have landed and nothing waits: the next step sees the
// table the last one left, whatever the length of the frames.
bool TableAtRest() {
    const BoardManager* board = BoardManager::instance;
    const AnimationQueueController* queue = board ? board->animationQueueController : nullptr;
    return !queue || (queue->IsIdle() && queue->actionQueue.empty());
}

// The pause between steps is over and the step's cards have landed (or the
// step has taken so long that the run gives up waiting).
auto StepDone() {
    float paused = engine::Time::time + kStepWait;
    float giveUp = paused + kStepTimeout;
    return engine::Until([paused, giveUp] {
        float now = engine::Time::time;
        return now >= paused && (TableAtRest() || now > giveUp);
    });
}

// Cycles with no card reaching a foundation after which the run stops: one
// full pass through stock and waste, a turn-over and one more.
int CyclesWithoutProgressAllowed(const BoardManager& board) {
    return int(board.GetCurrentStockCards().size() + board.GetCurrentWasteCards(true).size()) + 2;
}
}  // namespace

void Autocomplete::Awake() {
    instance = this;
    cg = node()->GetComponent<engine::GroupFader>();
    if (!cg) cg = node()->AddComponent<engine::GroupFader>();
    // Whatever speed an earlier scene left behind.
    engine::Time::timeScale = 1.0f;
    stock = scene()->FindObjectOfType<Stock>();
    SetupGameRestartBtns();
    ChangeVisibility(false);
}

void Autocomplete::OnDestroy() {
    // A run cut short must not leave the next scene at the autocomplete speed.
    if (routine_ && IsRunning(routine_)) engine::Time::timeScale = 1.0f;
    if (instance == this) instance = nullptr;
}

bool Autocomplete::isRunning() const { return routine_ && IsRunning(routine_); }

void Autocomplete::SetupGameRestartBtns() {
    auto find = [this](const char* name) -> engine::Button* {
        engine::Node* found = scene()->Find(name);
        engine::Button* button = found ? found->GetComponent<engine::Button>() : nullptr;
        if (!button) engine::Log::Warning(std::string("Empty object ") + name);
        return button;
    };
    newGameBtn = find("NewGameBtn");
    restartGameBtn = find("ReplayBtn");
}

void Autocomplete::SetInteractableOfResetGameBtns(bool state) {
    if (!newGameBtn || !restartGameBtn) return;
    newGameBtn->SetInteractable(state);
    restartGameBtn->SetInteractable(state);
}

void Autocomplete::ChangeVisibility(bool visible) {
    cg->interactable = visible;
    cg->blocksRaycasts = visible;
    cg->SetAlpha(visible ? 1.0f : 0.0f);
}

void Autocomplete::SetButtonState(bool state) {
    if (!state || !canShowAgain) return;
    ChangeVisibility(true);
    canShowAgain = false;
}

void Autocomplete::StartAutocomplete() {
    ChangeVisibility(false);
    if (isRunning()) return;  // a second press must not start a second run
    // The offer stays up into a new deal: pressed there (or after an undo
    // turned a card face down again), the deal cannot finish by itself.
    BoardManager* board = BoardManager::instance;
    if (!board || !board->CanBeFinishedByItself()) {
        engine::Log::Info("Autocomplete refused: the deal cannot be finished by itself");
        return;
    }
    board->LockBoard();
    routine_ = StartRoutine(AutocompleteRoutine());
}

void Autocomplete::EndRun(bool unlockBoard) {
    engine::Time::timeScale = 1.0f;
    SetInteractableOfResetGameBtns(true);
    if (unlockBoard && BoardManager::instance) BoardManager::instance->UnlockBoard();
}

void Autocomplete::OnShow() { ChangeVisibility(true); }
void Autocomplete::OnHide() { ChangeVisibility(false); }
void Autocomplete::ResetState() { canShowAgain = true; }

bool Autocomplete::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::ResetState) return false;
    // A run cut short by a new deal: the deal manages the table lock.
    if (isRunning()) {
        StopRoutine(routine_);
        EndRun(false);
    }
    routine_ = {};
    ResetState();
    return true;
}

// Every step starts from a table at rest: a race between a fixed wait and a
// flight of the same length would make the moves depend on the frame length.
engine::Routine Autocomplete::AutocompleteRoutine() {
    // Fast cards, and no new game or replay while it runs.
    engine::Time::timeScale = Constants::AUTOCOMPLETE_TIME_SCALE;
    SetInteractableOfResetGameBtns(false);
    int idleCycles = 0;
    for (;;) {
        BoardManager* board = BoardManager::instance;
        if (!board) break;
        int placed = board->FoundationCardCount();
        // Draw; on an empty stock this turns the waste over.
        if (stock) stock->GetCard();
        co_await StepDone();
        board = BoardManager::instance;
        if (!board) break;
        // The column tops as they were at the start of this pass.
        for (Card* card : board->GetOnTopTableauCards())
            if (card && board->TryAutoFitCard(card)) co_await StepDone();
        board = BoardManager::instance;
        if (!board) break;
        // The card just drawn, which has landed.
        std::vector<Card*> waste = board->GetCurrentWasteCards(false);
        if (!waste.empty() && waste.front() && board->TryAutoFitCard(waste.front())) co_await StepDone();
        board = BoardManager::instance;
        if (!board) break;
        // Stop once the game is won.
        board->CheckIfGameComplete();
        if (board->isGameWon()) {
            EndRun(true);
            co_return;
        }
        // A deal that cannot be finished this way (a card it cannot reach, a
        // Vegas stock with no pass left) must give the table back.
        idleCycles = board->FoundationCardCount() > placed ? 0 : idleCycles + 1;
        if (idleCycles > CyclesWithoutProgressAllowed(*board)) {
            engine::Log::Info("Autocomplete stopped: no card reached a foundation for a whole pass");
            EndRun(true);
            co_return;
        }
    }
    // The table went away mid-run: leave the game at its normal speed.
    EndRun(false);
}

}  // namespace klondike
