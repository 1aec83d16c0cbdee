#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/CardCodes.h"
#include "app/FingerReach.h"
#include "app/Game.h"
#include "app/TableProbe.h"
#include "cards/Card.h"
#include "piles/Foundation.h"
#include "piles/Stock.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/FrameJitter.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "scoring/MatchStatistics.h"
#include "support/TempFolder.h"
#include "table/BoardManager.h"

// The whole game, headless: a fresh data folder (an empty preferences file
// unless the test writes some first), run seed 1, recorded audio, the event
// system and a manual clock at 60 frames a second. Call StartGame (with a
// deck of 52 codes in dealt order, or none for the seeded shuffle); the deal
// is then flying: Settle() waits until the table rests.
class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    ~GameFixture() override {
        game.reset();
        engine::Log::SetEcho(true);
    }
    void TearDown() override { game.reset(); }

    // Stored values the next StartGame reads (as a previous run would have left them).
    void WritePrefs(const nlohmann::json& values) {
        std::ofstream(std::filesystem::path(dataDir) / klondike::Game::kPrefsFile) << values.dump();
    }

    void StartGame(const std::string& deck = "", int width = 540, int height = 960) {
        klondike::GameOptions options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = dataDir;
        options.width = width;
        options.height = height;
        options.assets = KLONDIKE_ASSETS;
        if (!deck.empty()) {
            std::string error;
            auto ids = klondike::CardCodes::ParseDeck(deck, error);
            ASSERT_TRUE(ids) << error;
            options.deck = *ids;
        }
        game = std::make_unique<klondike::Game>(options);
        ASSERT_TRUE(game->Start());
    }

    // ---- time
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game->Step();
    }
    // Frames of uneven length, as a real machine gives them (1/240..1/15 s,
    // the fixture's jitter sequence, seeded like the run).
    void StepJittered(int frames = 1) {
        for (int i = 0; i < frames; ++i) game->Step(jitter.Next());
    }
    // What the windowed loop does when nothing moves for this long and input
    // then arrives; the next Step (the input's frame) runs the rest first.
    void Idle(double seconds) { game->Idle(seconds); }
    // Frames until the table rests; false after maxSeconds of game time.
    bool Settle(float maxSeconds = 30.0f) {
        float until = engine::Time::time + maxSeconds;
        do {
            Step();
            if (Probe().IsSettled()) return true;
        } while (engine::Time::time < until);
        return false;
    }

    // ---- what lies where
    klondike::TableProbe Probe() const { return klondike::TableProbe(game->scene()); }
    klondike::Card* Card(const std::string& code) const { return Probe().FindCard(code); }
    engine::Node* Pile(const std::string& name) const { return Probe().Pile(name); }
    // The codes of a pile, bottom first, lower case when face down.
    std::vector<std::string> Codes(const std::string& pile) const { return Probe().CodesIn(Pile(pile)); }
    klondike::Tableau* TableauAt(int i) const { return Component<klondike::Tableau>("Tableau" + std::to_string(i + 1)); }
    klondike::Foundation* FoundationAt(int i) const {
        return Component<klondike::Foundation>("Foundation" + std::to_string(i + 1));
    }
    klondike::Stock* StockPile() const { return Component<klondike::Stock>("Stock"); }
    klondike::Waste* WastePile() const { return Component<klondike::Waste>("Waste"); }
    klondike::BoardManager* Board() const { return klondike::BoardManager::instance; }
    klondike::MatchStatistics* Stats() const { return klondike::MatchStatistics::instance; }

    // ---- the player's finger: a target is a card code or a pile name
    glm::vec2 PointOf(const std::string& target) const {
        if (klondike::TableProbe::IsPileName(target)) {
            auto p = Probe().PilePoint(*Pile(target));
            EXPECT_TRUE(p) << target;
            return p.value_or(glm::vec2(-1));
        }
        klondike::Card* card = Card(target);
        EXPECT_TRUE(card) << "no card " << target;
        if (!card) return glm::vec2(-1);
        auto p = Probe().UncoveredPoint(*card);
        EXPECT_TRUE(p) << target << " is covered";
        return p.value_or(glm::vec2(-1));
    }
    void Tap(const std::string& target) { game->TapAt(PointOf(target)); }
    void Drag(const std::string& from, const std::string& to) { game->DragBetween(PointOf(from), PointOf(to)); }
    // Presses a shown control by object name; false when it did not take the
    // press. A control no finger could press now (covered, slid off the
    // screen) fails the test: input a player cannot give proves nothing.
    bool Press(const std::string& name) {
        if (engine::Node* n = game->scene().Find(name)) {
            auto reach = klondike::FingerReach::Of(game->events(), *n);
            if (reach.result != klondike::FingerReach::Result::NotShown && !reach.reachable()) {
                ADD_FAILURE() << "a finger cannot press " << name << ": " << reach.Reason();
                return false;
            }
        }
        return game->PressControl(name);
    }
    // Taps the centre of a named object through the event system, as a finger would.
    void TapObject(const std::string& name) {
        engine::Node* n = game->scene().Find(name);
        ASSERT_TRUE(n) << "no object " << name;
        game->TapAt(klondike::TableProbe::SceneRect(*n).Center());
    }

    template <class T>
    T* Component(const std::string& node) const {
        engine::Node* n = game->scene().Find(node);
        return n ? n->GetComponent<T>() : nullptr;
    }

    TempFolder dataFolder{"klondike-test"};
    std::string dataDir = dataFolder.path().string();
    std::unique_ptr<klondike::Game> game;
    engine::FrameJitter jitter{1};
};
