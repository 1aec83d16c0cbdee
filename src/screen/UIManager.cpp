#include "screen/UIManager.h"

#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "platform/GroupFader.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "screen/IHUD.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
constexpr const char* kTimeMoveKey = "timenmove";

// Reopens a pop-up panel: through its IHUD when it has one, so the panel's
// own notion of being shown stays in step.
void ShowPanel(engine::Node* panel) {
    if (!panel) return;
    if (auto* hud = panel->GetComponent<IHUD>()) hud->SetActive(true);
    else panel->SetActive(true);
}
}  // namespace

void UIManager::Awake() {
    // The time-and-moves bar is on unless the player switched it off.
    instance = this;
    auto& prefs = engine::Prefs::Current();
    if (prefs.GetString(kTimeMoveKey) == "false") {
        TimeMove = false;
    } else {
        TimeMove = true;
        prefs.SetString(kTimeMoveKey, "true");
    }
    // The top bar is hidden by its fader, never deactivated, so that the
    // dimming overlay can still find it by tag whatever the creation order.
    TopUI = scene()->FindWithTag("TopUI");
    ShowTopBar(TimeMove);
    // Every panel wakes now; each one then keeps itself out of sight
    // until shown (IHUD).
    UIScreens = node()->GetComponentsInChildren<IHUD>(true);
    animationQueueController = scene()->FindObjectOfType<AnimationQueueController>();
    for (IHUD* panel : UIScreens) panel->node()->SetActive(true);
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManager::ShowTopBar(bool shown) {
    if (!TopUI) return;
    auto* fader = TopUI->GetComponent<engine::GroupFader>();
    if (!fader) fader = TopUI->AddComponent<engine::GroupFader>();
    fader->SetAlpha(shown ? 1.0f : 0.0f);
    fader->interactable = shown;
    fader->blocksRaycasts = shown;
}

void UIManager::ResetGameState() {
    BroadcastMessage(Messages::ResetState, {}, true);
    // The queue is not a receiver of the broadcast: it is reset directly,
    // after everything else has dropped its running work.
    if (!animationQueueController) return;
    animationQueueController->ResetState();
    // The new deal marked the queue busy inside the broadcast, and the reset
    // has just cleared that mark. Without it an undo or a hint pressed while
    // the cards fly would run at once: the undo would send the cards back to
    // the previous deal's piles, the hint would unlock the table mid-deal. The
    // deal holds the queue until its last tableau card lands, as the first
    // deal of a run does.
    const BoardManager* board = BoardManager::instance;
    if (board && board->IsDealing() && board->IsBoardLocked())
        animationQueueController->SetAnimationStatus(AnimationStatus::inProgress);
}

void UIManager::OnClosePopup() {
    if (popupId == 2) ShowPanel(nomore);
    else if (popupId == 1) ShowPanel(option);
}

void UIManager::setPopupID(int id) { popupId = id; }

void UIManager::ToggleTimeMoveOnOff() {
    TimeMove = !TimeMove;
    const char* value = TimeMove ? "true" : "false";
    engine::Prefs::Current().SetString(kTimeMoveKey, value);
    ShowTopBar(TimeMove);
    engine::Log::Info(std::string("time n move Is ") + value);
}

}  // namespace klondike
