#pragma once
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/TableProbe.h"
#include "cards/Card.h"
#include "piles/Tableau.h"
#include "piles/Waste.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Time.h"
#include "scoring/MatchStatistics.h"
#include "table/BoardManager.h"

namespace klondike::bench {

// The whole game as the headless program runs it (klondike::Game: prefs in a
// fresh temporary data folder, recorded audio, the event system and layout
// hooks, a manual clock at 60 frames a second, run seed 1), with the few
// moves and arrangements the benchmarks need. Setup steps return an empty
// string on success, else what went wrong: a benchmark reports it with
// SkipWithError instead of timing a table in the wrong situation.
//
// Header only: every bench/*.cpp becomes its own program, so a .cpp here
// would be built as one.
class BenchGame {
public:
    using Layout = std::map<std::string, std::vector<std::string>>;

    BenchGame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "klondike-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = mkdtemp(buffer.data())) dataDir_ = made;
        // The game logs every auto-fit and deal; thousands of lines on stderr
        // would be measured along with the frames.
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    ~BenchGame() {
        game_.reset();
        engine::Log::SetEcho(true);
        std::error_code ec;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Starts the first run; its deal is flying afterwards.
    std::string Start(int width = 540, int height = 960) {
        if (dataDir_.empty()) return "no temporary data folder";
        GameOptions options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = dataDir_;
        options.width = width;
        options.height = height;
        // KLONDIKE_ASSETS points at another build's art; by default it is
        // found beside the program, as the game finds it.
        if (const char* assets = std::getenv("KLONDIKE_ASSETS")) options.assets = assets;
        game_ = std::make_unique<Game>(options);
        if (!game_->Start()) return "the game did not start";
        if (!BoardManager::instance) return "no table controller";
        return "";
    }

    // True when the card art was found (the renderer needs it to draw what a player sees).
    bool HasCardArt() const {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::path(game_->assetFolder()) / "faces" / "set1.png", ec);
    }

    Game& game() { return *game_; }
    BoardManager* board() const { return BoardManager::instance; }
    TableProbe probe() const { return TableProbe(game_->scene()); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game_->Step();
    }
    // Frames until the table rests; false after maxSeconds of game time.
    bool Settle(float maxSeconds = 30.0f) {
        float until = engine::Time::time + maxSeconds;
        do {
            Step();
            if (probe().IsSettled()) return true;
        } while (engine::Time::time < until);
        return false;
    }

    // A finger tap, through the event system, on a card (by code) or a pile (by name).
    std::string Tap(const std::string& target) {
        TableProbe p = probe();
        std::optional<glm::vec2> at;
        if (TableProbe::IsPileName(target)) {
            if (engine::Node* pile = p.Pile(target)) at = p.PilePoint(*pile);
        } else if (Card* card = p.FindCard(target)) {
            at = p.UncoveredPoint(*card);
        }
        if (!at) return "cannot tap " + target;
        game_->TapAt(*at);
        return "";
    }

    // The opening of the seed-1 deal, to a table in mid-game: twelve moves
    // (eight draws and four cards placed, two face-down cards turned by them),
    // stock and waste both holding cards, face-down cards left in six columns
    // and moves still open. Every step must count as one move, or the deal is not the
    // one these taps were written for.
    std::string PlayOpening() {
        static const char* const kTaps[] = {"Stock", "Stock", "Stock", "TH", "Stock", "Stock",
                                            "Stock", "QS",    "JH",    "9S", "Stock", "Stock"};
        if (!Settle()) return "the deal never landed";
        int moves = MatchStatistics::instance ? MatchStatistics::instance->moves() : -1;
        for (const char* target : kTaps) {
            if (std::string error = Tap(target); !error.empty()) return error;
            if (!Settle()) return std::string("the table never rested after tapping ") + target;
            int now = MatchStatistics::instance ? MatchStatistics::instance->moves() : -1;
            if (now != moves + 1) return std::string("tapping ") + target + " was not one move (the deal changed?)";
            moves = now;
        }
        return CheckMidGame();
    }

    // What the mid-game benchmarks rely on.
    std::string CheckMidGame() const {
        BoardManager* b = board();
        if (!b || b->IsBoardLocked()) return "the table is locked";
        if (b->tableauCardsExposed || b->probablyLostGameContinued)
            return "the landing check would skip its move search";
        if (b->GetCurrentStockCards().empty() || b->GetCurrentWasteCards(true).empty())
            return "stock or waste is empty";
        int closed = 0;
        for (const Tableau* t : b->tableaus)
            if (t && !t->CheckIfTableauHasAllCardExposed()) ++closed;
        if (closed == 0) return "no face-down card left in the columns";
        if (b->noMoreMovesPopup && b->noMoreMovesPopup->activeInHierarchy()) return "the no-more-moves pop-up is up";
        return "";
    }

    // Lays the resting table out by hand: each named pile gets the listed
    // cards bottom first (the stock: index 0, drawn next, first); a lower-case
    // code lies face down. Cards not named wait in the neutral pile.
    std::string Arrange(const Layout& layout) {
        BoardManager* b = board();
        if (!b) return "no table controller";
        std::set<Card*> placed;
        std::vector<Card*> order;
        for (const auto& [pileName, codes] : layout) {
            engine::Node* pile = probe().Pile(pileName);
            if (!pile) return "no pile " + pileName;
            for (const std::string& code : codes) {
                Card* card = probe().FindCard(code);
                if (!card || !placed.insert(card).second) return "bad or repeated card " + code;
                bool faceDown = std::islower(static_cast<unsigned char>(code[0])) ||
                                std::islower(static_cast<unsigned char>(code[1]));
                Put(card, pile, faceDown);
                order.push_back(card);
            }
        }
        for (engine::Node* n : b->cardsPool) {
            auto* card = n->GetComponent<Card>();
            if (!placed.count(card)) Put(card, b->cardsPoolObj, true);
        }
        if (b->waste) b->waste->RefreshChildren();
        Step(2);  // the piles lay themselves out
        // The cards rest where they were put, as if they had landed there.
        for (Card* card : order) {
            card->SetLastGoodParametres();
            card->lastGoodParametres.lastCardAbove.Reset();
        }
        return "";
    }

private:
    static void Put(Card* card, engine::Node* pile, bool faceDown) {
        card->node()->SetParent(pile, false);
        card->node()->SetLocalPosition({0, 0, 0});
        card->SetIsReversed(faceDown);
        card->UnlockCard(!faceDown);
    }

    std::string dataDir_;
    std::unique_ptr<Game> game_;
};

}  // namespace klondike::bench
