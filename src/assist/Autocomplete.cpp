#include "assist/Autocomplete.h"

#include "cards/Card.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "piles/Stock.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
constexpr float kStepWait = 0.15f;  // game time; 0.1 s of real time at the autocomplete speed
}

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
    if (BoardManager::instance) BoardManager::instance->LockBoard();
    routine_ = StartRoutine(AutocompleteRoutine());
}

void Autocomplete::OnShow() { ChangeVisibility(true); }
void Autocomplete::OnHide() { ChangeVisibility(false); }
void Autocomplete::ResetState() { canShowAgain = true; }

bool Autocomplete::OnMessage(const std::string& message, const engine::MessageArg&) {
    if (message != Messages::ResetState) return false;
    ResetState();
    return true;
}

engine::Routine Autocomplete::AutocompleteRoutine() {
    // Fast cards, and no new game or replay while it runs.
    engine::Time::timeScale = Constants::AUTOCOMPLETE_TIME_SCALE;
    SetInteractableOfResetGameBtns(false);
    for (;;) {
        // Draw; on an empty stock this turns the waste over.
        if (stock) stock->GetCard();
        co_await engine::Wait(kStepWait);
        BoardManager* board = BoardManager::instance;
        if (!board) break;
        // The column tops as they were at the start of this pass.
        for (Card* card : board->GetOnTopTableauCards())
            if (card && board->TryAutoFitCard(card)) co_await engine::Wait(kStepWait);
        board = BoardManager::instance;
        if (!board) break;
        // Then the waste's top card.
        std::vector<Card*> waste = board->GetCurrentWasteCards(false);
        if (!waste.empty() && waste.front() && board->TryAutoFitCard(waste.front()))
            co_await engine::Wait(kStepWait);
        board = BoardManager::instance;
        if (!board) break;
        // Stop once the game is won.
        board->CheckIfGameComplete();
        if (board->isGameWon()) {
            engine::Time::timeScale = 1.0f;
            SetInteractableOfResetGameBtns(true);
            board->UnlockBoard();
            co_return;
        }
    }
    // The table went away mid-run: leave the game at its normal speed.
    engine::Time::timeScale = 1.0f;
    SetInteractableOfResetGameBtns(true);
}

}  // namespace klondike
