#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/CardCodes.h"
#include "cards/Card.h"
#include "motion/AnimationQueueController.h"
#include "platform/PointerEventData.h"
#include "support/GameFixture.h"
#include "undo/SaveManager.h"

// The whole game (GameFixture) with a known deal and direct handles on the
// table controller, the undo history and the statistics. Taps here go to the
// card or stock handler itself, not through hit testing: these tests are about
// what the table does with a request.
class DealtTableFixture : public GameFixture {
protected:
    static constexpr int C = 0, D = 1, H = 2, S = 3;
    static int Id(int suit, int rank) { return 13 * suit + rank - 1; }

    // A full deal order: the given dealt positions hold the given cards, every
    // other position the remaining cards in cardID order.
    static std::vector<int> Order(const std::map<int, int>& positionToId) {
        std::vector<int> order(52, -1);
        std::vector<bool> used(52, false);
        for (auto [position, id] : positionToId) {
            order[size_t(position)] = id;
            used[size_t(id)] = true;
        }
        int next = 0;
        for (int& slot : order) {
            if (slot >= 0) continue;
            while (used[size_t(next)]) ++next;
            slot = next;
            used[size_t(next)] = true;
        }
        return order;
    }

    // Starts the game with that first deal (none: the seeded shuffle); the deal
    // is still flying afterwards.
    void StartDealing(const std::vector<int>& order = {}) {
        GameFixture::StartGame(order.empty() ? "" : klondike::CardCodes::FormatDeck(order));
        board = Board();
        saves = klondike::SaveManager::instance;
        stats = Stats();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(saves, nullptr);
        ASSERT_NE(stats, nullptr);
    }
    // Starts the game and lets the first deal land.
    void StartDealt(const std::vector<int>& order = {}) {
        StartDealing(order);
        ASSERT_TRUE(Settle());
    }
    void SettleOrFail() { ASSERT_TRUE(Settle()) << "the table never came to rest"; }

    klondike::Card* CardById(int id) const { return Card(klondike::CardCodes::Format(id)); }
    using GameFixture::Tap;
    void Tap(klondike::Card* card) { card->OnPointerClick(engine::PointerEventData{}); }
    void TapStock() { board->stock->OnPointerClick(engine::PointerEventData{}); }
    // A finger pressed on the card and moved: the drag begins.
    engine::PointerEventData Grab(klondike::Card* card) {
        engine::PointerEventData data;
        data.pressPosition = data.position = glm::vec2(card->node()->position());
        card->OnBeginDrag(data);
        return data;
    }
    // Let go over a column or a foundation: its drop comes before the drag's end.
    void DropOnPile(klondike::Card* card, engine::PointerEventData data, engine::Node* pile) {
        data.pointerDrag = card->node();
        if (auto* column = pile->GetComponent<klondike::Tableau>()) column->OnDrop(data);
        if (auto* foundation = pile->GetComponent<klondike::Foundation>()) foundation->OnDrop(data);
        card->OnEndDrag(data);
    }
    // In the lifted layer: held by the finger, or flying.
    bool Held(const klondike::Card* card) const { return card->node()->parent()->CompareTag("UndoHolder"); }

    // Every pile's cards, bottom first, with face and scene position, and the
    // numbers undo restores: equal pictures mean equal tables.
    std::string Picture() const {
        std::string out;
        auto pile = [&](const std::string& label, const engine::Node* node) {
            out += label + ":";
            for (const auto& child : node->children()) {
                auto* card = child->GetComponent<klondike::Card>();
                if (!card) continue;
                glm::vec3 p = child->position();
                out += " " + klondike::CardCodes::Of(*card) + "@" + std::to_string(int(std::lround(p.x))) + "," +
                       std::to_string(int(std::lround(p.y)));
            }
            out += "\n";
        };
        for (auto* t : board->tableaus) pile(t->node()->name(), t->node());
        for (auto* f : board->foundations) pile(f->node()->name(), f->node());
        pile("Waste", board->waste->node());
        pile("Stock", board->stock->node());
        out += "score " + std::to_string(stats->score()) + " vegas " + std::to_string(stats->vegasScore()) +
               " moves " + std::to_string(stats->moves()) + " limit " + std::to_string(board->stock->stockLimit());
        return out;
    }

    klondike::BoardManager* board = nullptr;
    klondike::SaveManager* saves = nullptr;
    klondike::MatchStatistics* stats = nullptr;
};
