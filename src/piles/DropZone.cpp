#include "piles/DropZone.h"
#include "piles/PileCards.h"

#include "cards/Card.h"
#include "common/Messages.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/StackLayoutGroup.h"
#include "screen/BehaviourSettings.h"
#include "screen/SoundManager.h"

namespace klondike {

using engine::Node;

namespace {

float ScaleFactor() { return BehaviourSettings::instance ? BehaviourSettings::instance->GetScaleFactor() : 1.0f; }

}  // namespace

void DropZone::Awake() {
    layoutGroup = node()->GetComponent<engine::LayoutGroup>();
    canvasGroup = node()->GetComponent<engine::GroupFader>();
}

// ---------------------------------------------------------------- drops

Card* DropZone::DroppedCard(const engine::PointerEventData& eventData) {
    return eventData.pointerDrag ? eventData.pointerDrag->GetComponent<Card>() : nullptr;
}

// The input system delivers the drop even when the card refused its drag
// (during a stock draw or an undo); such a card has not moved, and the pile
// must neither score it nor change where it will go.
bool DropZone::IsRefusedDrag(const Card* card) { return card && (!card->canDrag || !card->isOnDrag); }

void DropZone::OnDrop(const engine::PointerEventData& eventData) {
    Card* card = DroppedCard(eventData);
    if (IsRefusedDrag(card)) return;
    OnDrop(card);
}

void DropZone::ReceiveRuleDrop(const engine::PointerEventData& eventData) {
    Card* card = DroppedCard(eventData);
    if (IsRefusedDrag(card)) return;
    node()->root()->BroadcastMessage(Messages::DeactivateExtraZone, {}, false);
    OnDrop(card);
}

const Card* DropZone::TopCard() const { return PileCards::Top(node()); }

bool DropZone::IsCardFromElsewhere(const Card* card) const {
    if (!card) {
        engine::Log::Error("There is no Card component in dropped object");
        return false;
    }
    return card->previousParent != node();
}

// The base accepts every card: it only tells the card where the next slot is.
void DropZone::OnDrop(Card* card) {
    if (!card) return;
    card->SetReturnPoint(node(), CalculatePosition(card->size.y));
}

void DropZone::AssignNewChild(Node* child) {
    if (SoundManager::instance) SoundManager::instance->PlayDropCardSound();
    child->SetParent(node(), true);
}

bool DropZone::IsExpectingCard() const {
    engine::Scene* s = scene();
    if (!s) return false;
    for (const Card* card : s->FindObjectsOfType<Card>())
        if (card->IsHeadingFor(node())) return true;
    return false;
}

// ---------------------------------------------------------------- geometry

float DropZone::CalculateSpacing() const {
    if (auto* stack = dynamic_cast<const engine::StackLayoutGroup*>(layoutGroup)) return stack->spacing();
    if (auto* grid = dynamic_cast<const engine::GridLayoutGroup*>(layoutGroup)) return grid->spacing().y;
    return 0.0f;
}

glm::vec3 DropZone::CalculatePosition(float height) const {
    const Node* pile = node();
    const Card* topCard = PileCards::Top(pile);
    if (!topCard) return glm::vec3(0.0f);
    float step = (CalculateSpacing() + height) * ScaleFactor();
    glm::vec3 top = topCard->node()->position();
    return top - glm::vec3(0.0f, step, 0.0f) - pile->position();
}

// ---------------------------------------------------------------- lock

void DropZone::LockZone(float unlockTime) {
    if (!canvasGroup) return;
    canvasGroup->blocksRaycasts = false;
    CancelInvoke(Messages::UnlockZone);
    Invoke(Messages::UnlockZone, unlockTime);
}

void DropZone::UnlockZone() {
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
}

// Switching the layout off and on makes it place the children anew, in
// their current order, at the end of the frame.
void DropZone::RefreshZone() {
    if (!layoutGroup) return;
    layoutGroup->SetEnabled(false);
    layoutGroup->SetEnabled(true);
}

// ---------------------------------------------------------------- extra drop target

void DropZone::ActivateExtraZone() {
    Node* pile = node();
    const Card* top = PileCards::Top(pile);
    glm::vec3 at = top ? top->node()->position() : pile->position();
    at += glm::vec3(0.0f, 1.0f, 0.0f) * CalculateSpacing() * ScaleFactor() / 2.0f;
    Node* helper = scene()->Instantiate("RaycastHelper", pile);
    if (!helper) return;
    helper->SetPosition(at);
    helper->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    raycastHelper = helper;
}

// Out of the pile first: destruction waits for the end of the frame, and
// until then the helper would still count as the pile's top child.
void DropZone::DeactivateExtraZone() {
    Node* helper = raycastHelper.Get();
    if (!helper || helper->IsDestroyed()) return;
    Node* root = node()->root();
    helper->SetParent(root == node() ? nullptr : root, true);
    scene()->Destroy(helper);
}

bool DropZone::OnMessage(const std::string& message, const engine::MessageArg& arg) {
    if (message == Messages::LockZone) {
        LockZone(engine::ArgAsFloat(arg));
        return true;
    }
    if (message == Messages::UnlockZone) {
        UnlockZone();
        return true;
    }
    if (message == Messages::RefreshZone) {
        RefreshZone();
        return true;
    }
    if (message == Messages::ActivateExtraZone) {
        ActivateExtraZone();
        return true;
    }
    if (message == Messages::DeactivateExtraZone) {
        DeactivateExtraZone();
        return true;
    }
    return false;
}

}  // namespace klondike
