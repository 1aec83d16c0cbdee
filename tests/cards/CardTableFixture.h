/*
 * Builds a live klondike scene in the constructor and gives tests the means to fill it, let time
 * pass and read the outcome. BuildTable must come first, as it creates the components and keeps
 * pointers to them; a single Step then runs their Start. Tests add cards with MakeCard or MakeRun,
 * drive frames with Step and Advance, and look at parents, child names, input state and sounds.
 * The scene tree owns the nodes through unique_ptr, so the raw pointers kept here are borrowed and
 * last as long as the nodes do.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "common/Constants.h"
#include "motion/AnimationQueueController.h"
#include "motion/TweenAnimator.h"
#include "piles/Foundation.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Audio.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/LayoutElement.h"
#include "platform/Resources.h"
#include "platform/VerticalLayoutGroup.h"
#include "screen/ApplicationPauseWatcher.h"
#include "screen/BehaviourSettings.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "screen/SoundManager.h"
#include "scoring/MatchStatistics.h"
#include "support/UiSceneFixture.h"
#include "undo/SaveManager.h"

// A small table: seven columns, four foundations, the waste and the stock in
// its slot, the "UndoHolder" layer, and the shared services the cards talk
// to (animator, queue, statistics, undo history, sound). No table controller:
// tests place the cards themselves.
class CardTableFixture : public UiSceneFixture {
protected:
    static constexpr float kCardWidth = klondike::Constants::baseCardSize.x;
    static constexpr float kCardHeight = klondike::Constants::baseCardSize.y;
    // One stacking step of a portrait column: card height + column spacing.
    static constexpr float kStep = kCardHeight + klondike::Constants::TABLEAU_SPACING;

    CardTableFixture() {
        klondike::ScreenOrientationSwitcher::isPortrait = true;
        // Templates outlive a single test, so the helper is registered by the first fixture and
        // found by those that follow.
        if (!engine::Resources::HasTemplate("RaycastHelper"))
            engine::Resources::RegisterTemplate("RaycastHelper", BuildRaycastHelper);
        BuildTable();
        // Has to follow BuildTable, which sets the pointer. With sound on, tests can check which
        // clips were played.
        sound->isSoundOn = true;
        Step();  // Start of everything built
        // Throws away clips from the start-up frame, so a test's first TakeSounds holds what came
        // after it.
        engine::Audio::Current().TakePlayed();
    }

    // The flag is static and would otherwise carry a test's switch to landscape over into the next
    // test.
    ~CardTableFixture() override { klondike::ScreenOrientationSwitcher::isPortrait = true; }

    static std::unique_ptr<engine::Node> BuildRaycastHelper() {
        auto helper = std::make_unique<engine::Node>("RaycastHelper");
        helper->SetTag("RaycastHelper");
        helper->SetSizeDelta({kCardWidth, kCardHeight});
        auto* image = helper->AddComponent<engine::Image>();
        // Alpha 0 keeps the helper invisible while its image still gives it an area to hit.
        image->color = {1, 1, 1, 0};
        // Keeps the helper out of the stacking, so that putting it under a pile does not push the
        // cards along.
        helper->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
        return helper;
    }

    // A pile node: a card-sized hit area, its fader and a stacking layout.
    static std::unique_ptr<engine::Node> BuildPile(const std::string& name, glm::vec2 at, float spacing) {
        auto pile = std::make_unique<engine::Node>(name);
        pile->SetSizeDelta({kCardWidth, kCardHeight});
        pile->SetLocalPosition({at, 0});
        pile->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
        pile->AddComponent<engine::GroupFader>();
        // Cards lie one card height plus this spacing apart. A spacing of -kCardHeight therefore
        // makes the step 0 and stacks the cards exactly on each other, while TABLEAU_SPACING
        // spreads them by kStep.
        pile->AddComponent<engine::VerticalLayoutGroup>()->SetSpacing(spacing);
        return pile;
    }

    void BuildTable() {
        // The table is put together detached and joins root near the end. Whatever still needs the
        // table pointer, such as creating the pool, must come before that move, which leaves the
        // pointer null.
        auto table = std::make_unique<engine::Node>("Table");
        animator = table->AddComponent<klondike::TweenAnimator>();
        queue = table->AddComponent<klondike::AnimationQueueController>();
        stats = table->AddComponent<klondike::MatchStatistics>();
        saves = table->AddComponent<klondike::SaveManager>();
        sound = table->AddComponent<klondike::SoundManager>();
        table->AddComponent<klondike::BehaviourSettings>();
        for (int i = 0; i < 7; ++i) {
            // Columns stand 150 apart, from x = 100 for Tableau1 to 100 + 150 * 6 = 1000 for
            // Tableau7.
            auto pile = BuildPile("Tableau" + std::to_string(i + 1), {100.0f + 150.0f * i, 1300.0f},
                                  klondike::Constants::TABLEAU_SPACING);
            // The component pointer is taken before the node is moved into the table. It stays
            // valid afterwards, because the move passes on ownership and leaves the node where it
            // is in memory.
            tableaus.push_back(pile->AddComponent<klondike::Tableau>());
            table->AddChild(std::move(pile));
        }
        for (int i = 0; i < 4; ++i) {
            auto pile = BuildPile("Foundation" + std::to_string(i + 1), {100.0f + 150.0f * i, 1700.0f}, -kCardHeight);
            foundations.push_back(pile->AddComponent<klondike::Foundation>());
            table->AddChild(std::move(pile));
        }
        auto wastePile = BuildPile("Waste", {800.0f, 1700.0f}, -kCardHeight);
        waste = wastePile->AddComponent<klondike::Waste>();
        table->AddChild(std::move(wastePile));

        auto slot = std::make_unique<engine::Node>("StockSlot");
        slot->SetLocalPosition({950.0f, 1700.0f, 0});
        // Created first, so Graphics is child 0 of the slot, with ResetStock and then the stock
        // itself after it.
        slot->CreateChild("Graphics");
        slot->CreateChild("ResetStock")->SetActive(false);
        auto stockNode = std::make_unique<engine::Node>("Stock");
        stockNode->SetSizeDelta({kCardWidth, kCardHeight});
        stockNode->AddComponent<engine::Image>();
        stockNode->AddComponent<engine::LayoutElement>()->SetMinSize(kCardWidth, kCardHeight);
        stock = stockNode->AddComponent<klondike::Stock>();
        slot->AddChild(std::move(stockNode));
        stockSlot = table->AddChild(std::move(slot));

        pool = table->CreateChild("CardsPool");
        tableNode = root->AddChild(std::move(table));
        // Added after the table, which makes it the later sibling under root.
        undoHolder = root->CreateChild("UndoHolder");
        undoHolder->SetTag("UndoHolder");
    }

    // A card under parent, started; face up cards take input.
    klondike::Card* MakeCard(klondike::Enums::CardColor color, klondike::Enums::CardValue value, engine::Node* parent,
                             bool faceUp = true) {
        // Gives names such as "hearts_Two", the form in which tests compare the lists from Names.
        auto built = std::make_unique<engine::Node>(std::string(klondike::Enums::Name(color)) + "_" +
                                                    std::string(klondike::Enums::Name(value)));
        built->SetSizeDelta({kCardWidth, kCardHeight});
        built->AddComponent<engine::Image>();
        built->AddComponent<engine::GroupFader>();
        built->AddComponent<engine::LayoutElement>()->SetMinSize(kCardWidth, kCardHeight);
        auto* card = built->AddComponent<klondike::Card>();
        // Identity is set before the node joins the scene, so it is in place when Start runs in
        // the Step below.
        card->cardColor = color;
        card->cardValue = value;
        // Index into a 52-picture face set, 13 to a suit: colour 2 with value 7 gives 13 * 2 + 7 -
        // 1 = 32.
        card->cardID = 13 * int(color) + int(value) - 1;
        parent->AddChild(std::move(built));
        Step();  // its Start: the reset turns it face down
        // Must follow the Step, since the reset in Start would undo a facing set earlier.
        Place(card, faceUp);
        return card;
    }

    // Turns a started card and records it where it lies, as a deal would leave it.
    void Place(klondike::Card* card, bool faceUp) {
        card->SetIsReversed(!faceUp);
        card->UnlockCard(faceUp);
        // Comes last because it records the card's present state, so the facing has to be final by
        // now.
        card->SetLastGoodParametres();
    }

    // Cards of one suit from `from` up to `to`, first one at the bottom.
    std::vector<klondike::Card*> MakeRun(klondike::Enums::CardColor color, int from, int to, engine::Node* parent,
                                         bool faceUp = true) {
        std::vector<klondike::Card*> cards;
        // Each card costs one frame, so a run of three moves game time on by three frames. A
        // `from` above `to` gives an empty run.
        for (int v = from; v <= to; ++v) cards.push_back(MakeCard(color, klondike::Enums::CardValue(v), parent, faceUp));
        return cards;
    }

    // Runs frames until `seconds` of game time have passed.
    void Advance(float seconds) {
        // The small slack in the loop below keeps rounding in the summed frame times from adding a
        // frame. Time can still overshoot by part of a frame when `seconds` is not a whole number
        // of them.
        float end = engine::Time::time + seconds;
        while (engine::Time::time + 1e-5f < end) Step();
    }

    static engine::Node* N(const engine::Component* component) { return component->node(); }

    static std::vector<std::string> Names(const engine::Node* pile) {
        std::vector<std::string> out;
        // Lists child nodes of any kind in sibling order, so the bottom card comes first. Cards
        // carried by another card are its children and do not appear here.
        for (const auto& child : pile->children()) out.push_back(child->name());
        return out;
    }

    bool TakesInput(klondike::Card* card) const { return engine::GroupFader::EffectiveBlocksRaycasts(card->node()); }

    std::vector<std::string> TakeSounds() {
        std::vector<std::string> out;
        // Taking the clips also clears them, so a second call returns just what was played in
        // between.
        for (auto& played : engine::Audio::Current().TakePlayed()) out.push_back(played.clip);
        return out;
    }

    klondike::TweenAnimator* animator = nullptr;
    klondike::AnimationQueueController* queue = nullptr;
    klondike::MatchStatistics* stats = nullptr;
    klondike::SaveManager* saves = nullptr;
    klondike::SoundManager* sound = nullptr;
    // Indexed from 0 while the nodes are named from 1: tableaus[0] is "Tableau1". The foundations
    // follow the same rule.
    std::vector<klondike::Tableau*> tableaus;
    std::vector<klondike::Foundation*> foundations;
    klondike::Waste* waste = nullptr;
    klondike::Stock* stock = nullptr;
    engine::Node* stockSlot = nullptr;
    engine::Node* pool = nullptr;
    engine::Node* tableNode = nullptr;
    engine::Node* undoHolder = nullptr;
};
