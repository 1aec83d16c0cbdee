#include "piles/Waste.h"

#include <vector>

#include "cards/Card.h"
#include "common/Messages.h"
#include "piles/PileCards.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace klondike {

using engine::Node;

namespace {

constexpr float kRefreshCardsPosDelay = 0.075f;

bool IsExtraZone(const Node& node) { return node.CompareTag("RaycastHelper"); }

}  // namespace

void Waste::OnDrop(const engine::PointerEventData& eventData) { (void)eventData; }

// The fan is laid at once, in the frame the card lands: waiting for the
// deferred re-layout would show the older cards in their old slots for a
// frame or two and then jump them sideways.
void Waste::AssignNewChild(Node* child) {
    DropZone::AssignNewChild(child);
    ApplyFan();
    RefreshChildren();
}

// Deferred by a fixed step and re-armed by every call, so the cards of a
// three-card draw, landing together, cause one re-layout.
void Waste::RefreshChildren() {
    if (IsInvoking(Messages::Refresh)) CancelInvoke(Messages::Refresh);
    Invoke(Messages::Refresh, engine::Time::fixedDeltaTime);
}

void Waste::RegisterOnRefreshWasteAction(std::function<void()> cb) { OnRefreshWaste = std::move(cb); }

bool Waste::IsWasteEmpty() const { return PileCards::IsEmpty(node()); }

void Waste::Refresh() {
    if (IsInvoking(Messages::RefreshCardsPos)) CancelInvoke(Messages::RefreshCardsPos);
    RemoveExtraZones();
    std::vector<Card*> cards = PileCards::Of(node());
    for (Card* card : cards) card->UnlockCard(card == cards.back());
    ApplyFan();
    Invoke(Messages::RefreshCardsPos, engine::Time::deltaTime + kRefreshCardsPosDelay);
}

// Moved out before destruction: until the frame ends a destroyed node would
// still be one of the waste's children.
void Waste::RemoveExtraZones() {
    Node* pile = node();
    std::vector<Node*> helpers;
    for (const auto& child : pile->children())
        if (IsExtraZone(*child)) helpers.push_back(child.get());
    Node* root = pile->root();
    for (Node* helper : helpers) {
        helper->SetParent(root == pile ? nullptr : root, true);
        scene()->Destroy(helper);
    }
}

void Waste::ApplyFan() {
    std::vector<Card*> cards = PileCards::Of(node());
    size_t count = cards.size();
    for (size_t i = 0; i < count; ++i) {
        float k = i + 1 == count ? 0.0f : (i + 2 == count ? 1.0f : 2.0f);
        cards[i]->node()->SetLocalPosition(-glm::vec3(1.0f, 0.0f, 0.0f) * k * offset);
    }
}

void Waste::RefreshCardsPos() {
    for (Card* card : PileCards::Of(node())) card->SetLastGoodParametres();
    // A copy runs: the callback may start the next draw, which registers a
    // new one and would otherwise destroy this function while it runs.
    if (auto cb = OnRefreshWaste) cb();
}

// The scene's stacking layout would put every card on the one spot the next
// time it re-lays the waste (a landing, RefreshZone, a resize). It is laid
// here instead, before the frame's layout pass, and the fan put back at once.
void Waste::KeepFanAfterLayout() {
    if (!layoutGroup || !layoutGroup->isActiveAndEnabled() || !layoutGroup->dirty()) return;
    layoutGroup->LayoutNow();
    ApplyFan();
}

void Waste::LateUpdate() { KeepFanAfterLayout(); }

// A resize arrives during the layout pass itself, from the parent's layout.
void Waste::OnRectTransformDimensionsChange() {
    if (layoutGroup) layoutGroup->OnRectTransformDimensionsChange();
    KeepFanAfterLayout();
}

bool Waste::OnMessage(const std::string& message, const engine::MessageArg& arg) {
    if (message == Messages::Refresh) {
        Refresh();
        return true;
    }
    if (message == Messages::RefreshCardsPos) {
        RefreshCardsPos();
        return true;
    }
    return DropZone::OnMessage(message, arg);
}

}  // namespace klondike
