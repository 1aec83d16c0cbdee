/*
 * Answers questions about the table from the live node tree, keeping no copy of its own. Pile
 * names lead to nodes, nodes to the cards beneath them, and cards to codes or to screen points
 * worked out from their rectangles and the draw order. The settled check instead gathers the
 * board, its animation queue, autocomplete and the input state into one answer. Results describe
 * the moment of the call, so ask again after anything moves.
 */
#include "app/TableProbe.h"

#include <algorithm>
#include <cmath>

#include "app/CardCodes.h"
#include "assist/Autocomplete.h"
#include "cards/Card.h"
#include "motion/AnimationQueueController.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
// Points tried on a card: a grid fine enough to find a 41-unit strip of a
// covered column card at any scale the game runs at.
constexpr int kColumns = 9;
constexpr int kRows = 25;

// Depth first, a card before the cards it carries, so the last entry is the end of the chain. The
// search goes deeper only through cards: one below a plain child node is not found.
void Collect(const engine::Node& node, std::vector<Card*>& out) {
    for (const auto& child : node.children()) {
        if (child->IsDestroyed()) continue;
        if (auto* card = child->GetComponent<Card>()) {
            out.push_back(card);
            Collect(*child, out);
        }
    }
}
}  // namespace

Card* TableProbe::FindCard(std::string_view code) const {
    auto id = CardCodes::Parse(code);
    if (!id || !BoardManager::instance) return nullptr;
    // Pool entries may be null or lack a Card, so both are checked before the id is compared.
    for (engine::Node* n : BoardManager::instance->cardsPool)
        if (auto* card = n ? n->GetComponent<Card>() : nullptr; card && card->cardID == *id) return card;
    return nullptr;
}

bool TableProbe::IsPileName(const std::string& name) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{"Waste", "Stock"};
        for (int i = 1; i <= 7; ++i) all.push_back("Tableau" + std::to_string(i));
        for (int i = 1; i <= 4; ++i) all.push_back("Foundation" + std::to_string(i));
        return all;
    }();
    return std::find(names.begin(), names.end(), name) != names.end();
}

engine::Node* TableProbe::Pile(const std::string& name) const {
    // The name is checked first, so that other scene objects cannot be reached as if they were
    // piles.
    return IsPileName(name) ? scene_.Find(name) : nullptr;
}

std::vector<Card*> TableProbe::CardsIn(const engine::Node* pile) const {
    std::vector<Card*> out;
    if (pile) Collect(*pile, out);
    return out;
}

std::vector<std::string> TableProbe::CodesIn(const engine::Node* pile) const {
    std::vector<std::string> out;
    for (Card* card : CardsIn(pile)) out.push_back(CardCodes::Of(*card));
    return out;
}

engine::Rect TableProbe::SceneRect(const engine::Node& node) {
    auto corners = node.GetWorldCorners();
    // Taking the extremes of all four corners gives an upright box even for a turned node; the box
    // is then larger than the node itself.
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<glm::vec2> TableProbe::UncoveredPoint(const Card& card) const {
    // Every card image drawn after this one may cover part of it.
    std::vector<engine::Rect> covers;
    // Graphics before the card's own in draw order lie beneath it and cannot hide it, so covers
    // are collected only from there on.
    bool after = false;
    for (engine::Graphic* g : engine::Canvas::GraphicsInDrawOrder(scene_)) {
        if (g->node() == card.node()) {
            after = true;
            continue;
        }
        if (after && dynamic_cast<engine::Image*>(g) && g->node()->GetComponent<Card>())
            covers.push_back(SceneRect(*g->node()));
    }
    engine::Rect r = SceneRect(*card.node());
    std::optional<glm::vec2> best;
    float bestDistance = 0;
    // The grid spans 10% to 90% of the width and 4% to 96% of the height. Its middle point (i = 4,
    // j = 12) falls at 0.5 of both, so a card with nothing over it gives its centre.
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            // Keep a margin from the edges, where rounding could miss the card.
            glm::vec2 p{r.x + r.width * (0.1f + 0.8f * i / (kColumns - 1)),
                        r.y + r.height * (0.04f + 0.92f * j / (kRows - 1))};
            bool covered = std::any_of(covers.begin(), covers.end(), [&](const engine::Rect& c) { return c.Contains(p); });
            if (covered) continue;
            float d = glm::length(p - r.Center());
            if (!best || d < bestDistance) best = p, bestDistance = d;
        }
    }
    return best;
}

std::optional<glm::vec2> TableProbe::PilePoint(const engine::Node& pile) const {
    // The stock is tapped on its own picture; its cards lie exactly on it.
    if (pile.name() != "Stock") {
        auto cards = CardsIn(&pile);
        // The last card collected is the top one. If it is covered everywhere the result is
        // nullopt, without falling back to the pile's centre.
        if (!cards.empty()) return UncoveredPoint(*cards.back());
    }
    return SceneRect(pile).Center();
}

bool TableProbe::IsShown(const engine::Node& node) {
    return node.activeInHierarchy() && !node.IsDestroyed() && engine::GroupFader::EffectiveAlpha(&node) > 0.0f;
}

bool TableProbe::IsSettled() const {
    auto* board = BoardManager::instance;
    // Without a board there is nothing to wait for, which counts as settled.
    if (!board) return true;
    if (board->IsBoardLocked()) return false;
    if (auto* queue = board->animationQueueController; queue && (!queue->IsIdle() || !queue->actionQueue.empty()))
        return false;
    if (Autocomplete::instance && Autocomplete::instance->isRunning()) return false;
    // The lifted layer is looked up by tag and checked as well as the board, since work on lifted
    // cards must also finish first.
    if (scene_.HasPendingWorkUnder(board->node())) return false;
    if (engine::Node* lifted = scene_.FindWithTag("UndoHolder"); lifted && scene_.HasPendingWorkUnder(lifted))
        return false;
    if (engine::Input::PendingCount() > 0) return false;
    if (auto* events = engine::EventSystem::current(); events && events->pressed()) return false;
    return true;
}

nlohmann::json TableProbe::PilesJson() const {
    nlohmann::json out;
    out["tableau"] = nlohmann::json::array();
    for (int i = 1; i <= 7; ++i) out["tableau"].push_back(CodesIn(Pile("Tableau" + std::to_string(i))));
    out["foundations"] = nlohmann::json::array();
    for (int i = 1; i <= 4; ++i) out["foundations"].push_back(CodesIn(Pile("Foundation" + std::to_string(i))));
    out["stock"] = CodesIn(Pile("Stock"));
    out["waste"] = CodesIn(Pile("Waste"));
    return out;
}

}  // namespace klondike
