#pragma once
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CardCodes.h"
#include "assist/HintDimScreen.h"
#include "assist/HintManager.h"
#include "motion/AnimationQueueController.h"
#include "platform/Scene.h"
#include "support/GameFixture.h"

// The real game, dealt and at rest, whose cards the test then lays out by
// hand: each named pile gets the listed cards bottom first (for the stock:
// index 0, the next to be drawn, first), a lower-case code lying face down.
// Every card not named waits in the neutral pile, where no query sees it.
class ArrangedTableFixture : public GameFixture {
public:
    using Layout = std::map<std::string, std::vector<std::string>>;

protected:
    void SetUp() override {
        StartGame();
        ASSERT_TRUE(Settle());
        hints = klondike::HintManager::instance;
        ASSERT_NE(hints, nullptr);
        queue = game->scene().FindObjectOfType<klondike::AnimationQueueController>();
        hintDim = game->scene().FindObjectOfType<klondike::HintDimScreen>();
        undoHolder = game->scene().FindWithTag("UndoHolder");
        ASSERT_NE(queue, nullptr);
        ASSERT_NE(hintDim, nullptr);
        ASSERT_NE(undoHolder, nullptr);
    }

    void Arrange(const Layout& layout) {
        std::set<klondike::Card*> placed;
        std::vector<klondike::Card*> order;
        for (const auto& [pileName, codes] : layout) {
            engine::Node* pile = Pile(pileName);
            ASSERT_NE(pile, nullptr) << pileName;
            for (const std::string& code : codes) {
                klondike::Card* card = Card(code);
                ASSERT_NE(card, nullptr) << code;
                ASSERT_TRUE(placed.insert(card).second) << code << " named twice";
                bool faceDown = std::islower(static_cast<unsigned char>(code[0])) ||
                                std::islower(static_cast<unsigned char>(code[1]));
                Put(card, pile, faceDown);
                order.push_back(card);
            }
        }
        for (engine::Node* n : Board()->cardsPool) {
            auto* card = n->GetComponent<klondike::Card>();
            if (!placed.count(card)) Put(card, Board()->cardsPoolObj, true);
        }
        if (WastePile()) WastePile()->RefreshChildren();
        Step(2);  // the piles lay themselves out
        for (klondike::Card* card : order) {
            card->SetLastGoodParametres();
            card->lastGoodParametres.lastCardAbove.Reset();
        }
        engine::Log::Clear();
    }

    // "5H -> Tableau2" style descriptions of the found moves, in order: the
    // destination is the pile name, or the code of the card moved onto.
    std::vector<std::string> FoundMoves() const {
        std::vector<std::string> out;
        for (const auto& move : hints->hintMoves) {
            std::string dest = move.destParent ? move.destParent->name() : "-";
            if (auto* onto = move.destParent ? move.destParent->GetComponent<klondike::Card>() : nullptr)
                dest = klondike::CardCodes::Of(*onto);
            std::string what = move.card ? klondike::CardCodes::Of(*move.card)
                                         : (move.customHintElement ? move.customHintElement->name() : "?");
            out.push_back(what + " -> " + dest);
        }
        return out;
    }

    // Runs frames until pred holds; false after maxSeconds of game time.
    template <class Pred>
    bool StepUntil(Pred pred, float maxSeconds = 5.0f) {
        float until = engine::Time::time + maxSeconds;
        while (engine::Time::time < until) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    bool BoardLocked() const { return Board()->IsBoardLocked(); }

    klondike::HintManager* hints = nullptr;
    klondike::AnimationQueueController* queue = nullptr;
    klondike::HintDimScreen* hintDim = nullptr;
    engine::Node* undoHolder = nullptr;

private:
    static void Put(klondike::Card* card, engine::Node* pile, bool faceDown) {
        card->node()->SetParent(pile, false);
        card->node()->SetLocalPosition({0, 0, 0});
        card->SetIsReversed(faceDown);
        card->UnlockCard(!faceDown);
    }
};
