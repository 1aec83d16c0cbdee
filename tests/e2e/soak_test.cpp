// Seeded games of random play through the real scene and the event system
// (taps, drags, the buttons, new games, window shapes and resizes, a pause in
// the middle of a drag), in frames of varying length as a real window runs
// them, with the table's invariants checked after every frame, whenever the
// table rests the invariants of a resting table, and at the end of each game
// that undo all the way back gives the dealt table.
//
// A failure names the seed, the frame, the broken invariant and the last
// inputs; run one game alone with --gtest_filter='Soak/SoakTest.*/N'. The
// number of games and the first seed come from KLONDIKE_SOAK_GAMES and
// KLONDIKE_SOAK_SEED, so a long run can be started by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/CardCodes.h"
#include "app/TableProbe.h"
#include "motion/AnimationQueueController.h"
#include "platform/EventSystem.h"
#include "platform/GroupFader.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/SimulatedPointer.h"
#include "screen/ApplicationPauseWatcher.h"
#include "support/GameFixture.h"
#include "undo/SaveManager.h"

namespace {

// ---- how much is played
// A number from the environment, or the fallback when it is unset or no number.
int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? int(value) : fallback;
}
// About two minutes of one core in the release build; the sanitizers make
// a game some ten times slower, so that build plays fewer. ctest spreads the
// games over the cores.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultGames = 80;
#else
constexpr int kDefaultGames = 250;
#endif
const int kGames = EnvNumber("KLONDIKE_SOAK_GAMES", kDefaultGames);
const std::uint32_t kFirstSeed = std::uint32_t(EnvNumber("KLONDIKE_SOAK_SEED", 7001));
constexpr int kFramesPerGame = 1800;      // of random input per game
constexpr float kSettleSeconds = 30.0f;   // game time the table has to come to rest once input stops
// Frame lengths of a real window, from a fast display to a slow machine. One
// game in kFixedFrameGames runs the driver's fixed 1/60 s frames;
// KLONDIKE_SOAK_FIXED_FRAMES=1 runs them all so (=0: none).
constexpr double kShortestFrame = 1.0 / 240.0, kLongestFrame = 1.0 / 15.0;
constexpr int kFixedFrameGames = 5;
constexpr int kDragMoves = 10;            // pointer moves between press and release
constexpr int kPaceFrames = 90;           // input density changes this often
constexpr int kRecentInputs = 40;         // inputs (and log lines) shown with a failure

using engine::Node;
using klondike::Card;

struct Numbers {
    int score = 0, vegas = 0, moves = 0;
};

std::string Str(const Numbers& n) {
    return "score " + std::to_string(n.score) + " vegas " + std::to_string(n.vegas) + " moves " +
           std::to_string(n.moves);
}

std::string Code(const Card* card) { return klondike::CardCodes::Of(*card); }

// The nodes that take part in the checks, found once per run.
struct TableNodes {
    std::vector<Node*> tableaus, foundations;
    Node* waste = nullptr;
    Node* stock = nullptr;
    Node* stockSlot = nullptr;  // the stock's parent: cards dealt or turned back fly under it
    Node* cardsPool = nullptr;
    Node* undoHolder = nullptr;

    std::vector<Node*> Piles() const {
        std::vector<Node*> all = tableaus;
        all.insert(all.end(), foundations.begin(), foundations.end());
        all.push_back(waste);
        all.push_back(stock);
        return all;
    }
};

// ------------------------------------------------------------------ checks

// Invariants of the table. Each check returns an empty string when it holds,
// otherwise what is wrong.
class TableInvariants {
public:
    TableInvariants(klondike::Game& game, const TableNodes& nodes) : game_(game), nodes_(nodes) {
        prev_ = Current();
    }

    // What must hold after every frame, moving or not.
    std::string AfterFrame() {
        std::string fault = CardCensus();
        if (fault.empty()) fault = PileChildren();
        if (fault.empty()) fault = NothingStuck();
        if (fault.empty()) fault = NumbersMoveByTheRules();
        Remember();
        return fault;
    }

    // What must hold whenever the table rests.
    std::string AtRest() {
        ++restChecks;
        std::string fault = NobodyInTransit();
        if (fault.empty()) fault = StackingOrder();
        if (fault.empty()) fault = RestingCards();
        return fault;
    }

    // The table as it is, for a failure message.
    std::string Describe() const {
        auto* board = klondike::BoardManager::instance;
        auto* queue = board->animationQueueController;
        std::string out = Picture() + "\nqueue: status " + std::string(klondike::Name(queue->animationStatus)) +
                          ", running '" + queue->lastRunAnimation + "', " + std::to_string(queue->cardsInMove) +
                          " cards counted, " + std::to_string(queue->actionQueue.size()) + " waiting";
        out += "; table " + std::string(board->IsBoardLocked() ? "locked" : "open");
        out += "; undo history " + std::to_string(klondike::SaveManager::instance->SaveCount());
        out += "; stock passes left " + std::to_string(board->stock->stockLimit());
        for (const auto* place : {nodes_.undoHolder, nodes_.stockSlot, nodes_.cardsPool}) {
            std::vector<std::string> codes;
            for (const auto& child : place->children())
                if (auto* card = child->GetComponent<Card>()) codes.push_back(Code(card));
            if (codes.empty()) continue;
            out += "\nin " + place->name() + ":";
            for (auto& c : codes) out += " " + c;
        }
        return out;
    }

    // Undo takes back exactly the last move: a resting table, one move (the
    // history one snapshot deeper), rest, one undo (the history as before),
    // rest gives the first table again, with its numbers. `inputs` are the
    // kinds of input since the last rest: 'm' a move attempt (a tap or a
    // drag), 'u' an accepted undo press, 'o' anything else.
    std::string UndoTakesBackTheMove(const std::string& inputs) {
        if (inputs.empty()) return "";  // nothing happened since the last rest
        size_t depth = klondike::SaveManager::instance->SaveCount();
        std::string picture = Picture(), fault;
        if (watch_.stage == Watch::Moved && inputs == "u" && depth == watch_.depth && picture != watch_.before)
            fault = "one undo after one move gave\n" + picture + "\ninstead of the table before the move\n" +
                    watch_.before;
        if (watch_.stage == Watch::Rested && inputs == "m" && depth == watch_.depth + 1) {
            watch_.stage = Watch::Moved;
            return "";
        }
        // This rest starts a new watch; requests still waiting would spoil it.
        bool waiting = !klondike::BoardManager::instance->animationQueueController->actionQueue.empty();
        watch_ = {waiting ? Watch::None : Watch::Rested, depth, picture};
        return fault;
    }

    // A new deal starts: the watch of the old one means nothing now. The
    // dealt table is known from the deck's order as the deal begins: the
    // columns take the first 28 cards column by column, the top one of each
    // face up; the stock takes the rest, each landing under the ones before.
    void NewDeal() {
        watch_ = {};
        const auto& pool = klondike::BoardManager::instance->cardsPool;
        auto code = [&](size_t i, bool faceDown) {
            return klondike::CardCodes::Format(pool[i]->GetComponent<Card>()->cardID, faceDown);
        };
        std::string out;
        size_t index = 0;
        for (size_t column = 0; column < nodes_.tableaus.size(); ++column) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + text.
            out += nodes_.tableaus[column]->name();
            out += ':';
            for (size_t row = 0; row <= column; ++row) {
                out += ' ';
                out += code(index++, row != column);
            }
            out += '\n';
        }
        for (Node* foundation : nodes_.foundations) {
            out += foundation->name();
            out += ":\n";
        }
        out += nodes_.waste->name();
        out += ":\n";
        out += nodes_.stock->name();
        out += ':';
        for (size_t i = pool.size(); i-- > index;) {
            out += ' ';
            out += code(i, true);
        }
        dealt_ = out + "\n" + Str(Current());
    }

    // Undo, one move after another until the history is empty, must give the
    // table as it was dealt, with the numbers of the deal. `settle` runs
    // frames until the table rests (false when it does not).
    template <class Settle>
    std::string UndoAllTheWayGivesTheDeal(Settle settle) {
        auto* saves = klondike::SaveManager::instance;
        if (dealt_.empty() || klondike::BoardManager::isWinningDeal) return "";
        for (size_t guard = saves->SaveCount() + 2; saves->SaveCount() > 0 && guard > 0; --guard) {
            size_t before = saves->SaveCount();
            saves->TryUndo();
            if (!settle()) return "an undo did not come to rest";
            if (saves->SaveCount() >= before) return "an undo was refused at rest";
        }
        if (saves->SaveCount() > 0) return "the undo history never emptied";
        std::string now = Picture();
        if (now != dealt_) return "undo all the way back gave\n" + now + "\ninstead of the dealt table\n" + dealt_;
        return "";
    }

    int restChecks = 0;

private:
    // 52 cards, each once, each under a pile, the neutral pile, the lifted
    // layer, the stock's parent (in flight) or a card that carries it.
    std::string CardCensus() const {
        std::vector<Card*> cards;
        for (const auto& root : game_.scene().roots())
            root->Walk([&](Node& n) {
                if (auto* card = n.GetComponent<Card>()) cards.push_back(card);
            }, true);
        if (cards.size() != 52) return "the scene holds " + std::to_string(cards.size()) + " cards, not 52";
        std::set<int> ids;
        for (Card* card : cards) ids.insert(card->cardID);
        if (ids.size() != 52 || *ids.begin() != 0 || *ids.rbegin() != 51) return "card ids are not 0..51 once each";
        std::set<Node*> places(nodes_.tableaus.begin(), nodes_.tableaus.end());
        places.insert(nodes_.foundations.begin(), nodes_.foundations.end());
        places.insert({nodes_.waste, nodes_.stock, nodes_.stockSlot, nodes_.cardsPool, nodes_.undoHolder});
        for (Card* card : cards) {
            Node* n = card->node();
            if (n->IsDestroyed()) return Code(card) + " is destroyed";
            if (!n->activeInHierarchy()) return Code(card) + " is inactive";
            Node* place = n->parent();
            while (place && place->GetComponent<Card>()) place = place->parent();
            if (!places.count(place))
                return Code(card) + " lies under " + (place ? place->name() : std::string("nothing"));
        }
        return "";
    }

    // Piles hold cards (and one extra drop target while a finger drags); the
    // stock's cards are face down and the waste's face up at every moment.
    std::string PileChildren() const {
        bool dragOn = AnyCardDragged();
        for (Node* pile : nodes_.Piles()) {
            int helpers = 0;
            for (const auto& child : pile->children()) {
                auto* card = child->GetComponent<Card>();
                if (card) {
                    if (pile == nodes_.stock && !card->isReversed()) return Code(card) + " lies face up in the stock";
                    if (pile == nodes_.waste && card->isReversed())
                        return Code(card) + " lies face down in the waste";
                    continue;
                }
                if (child->CompareTag("RaycastHelper") && pile != nodes_.stock) {
                    ++helpers;
                    continue;
                }
                return pile->name() + " holds " + child->name() + ", which is not a card";
            }
            if (helpers > 1) return pile->name() + " holds " + std::to_string(helpers) + " extra drop targets";
            if (helpers && !dragOn) return pile->name() + " keeps an extra drop target with no drag on";
        }
        for (const auto& child : nodes_.cardsPool->children())
            if (!child->GetComponent<Card>()) return "the neutral pile holds " + child->name();
        if (!dragOn) {
            int stray = 0;
            for (const auto& root : game_.scene().roots())
                root->Walk([&](Node& n) { stray += n.CompareTag("RaycastHelper") && !n.IsDestroyed(); }, true);
            if (stray) return std::to_string(stray) + " extra drop targets outlive the drag";
        }
        return "";
    }

    // A request waiting behind an idle queue runs only after the next request
    // (and then in its place: a waiting undo takes back the move just made).
    // A running request (or counted card animations) or a locked table with
    // nothing left that could end it (no tween, routine or delayed message
    // anywhere, no finger down) stays so for ever.
    std::string NothingStuck() const {
        auto* board = klondike::BoardManager::instance;
        auto* queue = board->animationQueueController;
        bool busy = !queue->IsIdle();
        bool locked = board->IsBoardLocked();
        if (!busy && !queue->actionQueue.empty())
            return "'" + queue->actionQueue.front().name + "' waits behind an idle queue";
        if (!busy && !locked) return "";
        for (const auto& root : game_.scene().roots())
            if (game_.scene().HasPendingWorkUnder(root.get())) return "";
        if (engine::Input::PendingCount() > 0) return "";
        if (auto* events = engine::EventSystem::current(); events && events->pressed()) return "";
        std::string what = busy ? "the animation queue is busy" : "";
        if (locked) what += std::string(what.empty() ? "" : " and ") + "the table is locked";
        return what + " with nothing pending that could end it";
    }

    // Scores and moves change only by the points of moves, turned cards and
    // draws; otherwise they are restored by undo or reset by a deal.
    std::string NumbersMoveByTheRules() const {
        Numbers now = Current();
        if (now.moves < 0) return "moves went negative: " + Str(now);
        if (now.score % 5 != 0) return "the score is no sum of the game's points: " + Str(now);
        if ((now.vegas + 52) % 5 != 0) return "the Vegas score left its 5-dollar steps: " + Str(now);
        auto reachable = [&](const Numbers& base) {
            int dm = now.moves - base.moves;
            // A move is worth at most 15 points (+10 to a foundation and +5
            // for the card it uncovers) and 5 dollars either way.
            return dm >= 0 && std::abs(now.score - base.score) <= 15 * dm && std::abs(now.vegas - base.vegas) <= 5 * dm;
        };
        if (reachable(prev_)) return "";
        for (const Numbers& saved : prevHistory_)
            if (reachable(saved)) return "";
        if (klondike::BoardManager::instance->IsDealing() && reachable(Numbers{0, -52, 0})) return "";
        return "the numbers jumped from " + Str(prev_) + " to " + Str(now);
    }

    // At rest nothing is on its way: no card waits in the neutral pile, the
    // lifted layer or under the stock's parent, and no card carries another.
    std::string NobodyInTransit() const {
        for (Node* place : {nodes_.cardsPool, nodes_.undoHolder, nodes_.stockSlot})
            for (const auto& child : place->children())
                if (auto* card = child->GetComponent<Card>()) return Code(card) + " rests in " + place->name();
        int inPiles = 0;
        for (Node* pile : nodes_.Piles())
            for (const auto& child : pile->children()) {
                if (!child->GetComponent<Card>()) return pile->name() + " keeps " + child->name() + " at rest";
                ++inPiles;
                for (const auto& carried : child->children())
                    if (auto* card = carried->GetComponent<Card>())
                        return Code(card) + " is still carried by " + child->name() + " at rest";
            }
        if (inPiles != 52) return std::to_string(inPiles) + " cards lie in the piles at rest";
        return "";
    }

    // Klondike's order: a column is face-down cards under a run that
    // alternates colour and descends by one; a foundation is one suit up
    // from the Ace; the stock face down, the waste face up.
    std::string StackingOrder() const {
        for (Node* column : nodes_.tableaus) {
            auto cards = Cards(column);
            size_t up = 0;
            while (up < cards.size() && cards[up]->isReversed()) ++up;
            if (!cards.empty() && up == cards.size()) return column->name() + " shows a face-down top card";
            for (size_t i = up; i < cards.size(); ++i) {
                if (cards[i]->isReversed())
                    return column->name() + ": face-down " + Code(cards[i]) + " above face-up cards";
                if (i > up && (cards[i]->isRed() == cards[i - 1]->isRed() ||
                               int(cards[i]->cardValue) + 1 != int(cards[i - 1]->cardValue)))
                    return column->name() + ": " + Code(cards[i]) + " lies on " + Code(cards[i - 1]);
            }
        }
        for (Node* foundation : nodes_.foundations) {
            auto cards = Cards(foundation);
            for (size_t i = 0; i < cards.size(); ++i) {
                if (cards[i]->isReversed()) return foundation->name() + ": " + Code(cards[i]) + " is face down";
                if (int(cards[i]->cardValue) != int(i) + 1 || cards[i]->cardColor != cards[0]->cardColor)
                    return foundation->name() + ": " + Code(cards[i]) + " at height " + std::to_string(i + 1);
            }
        }
        return "";
    }

    // A resting card takes input exactly when a player may pick it up, shows
    // flat and unmirrored where its pile shows it, and its recorded placement
    // (what the next undo snapshot copies) is where it lies.
    std::string RestingCards() const {
        for (Node* pile : nodes_.Piles()) {
            auto cards = Cards(pile);
            for (size_t i = 0; i < cards.size(); ++i) {
                Card* card = cards[i];
                Node* n = card->node();
                bool takesInput = card->canvasGroup && card->canvasGroup->blocksRaycasts;
                bool shouldTake = pile == nodes_.waste ? i + 1 == cards.size() : !card->isReversed();
                if (takesInput != shouldTake)
                    return Code(card) + " in " + pile->name() + (takesInput ? " takes input" : " takes no input");
                if (glm::length(n->localScale() - glm::vec3(1)) > 1e-3f)
                    return Code(card) + " rests scaled or mirrored in " + pile->name();
                if (glm::abs(glm::dot(n->rotation(), glm::quat(1, 0, 0, 0))) < 0.9999f)
                    return Code(card) + " rests turned in " + pile->name();
                const auto& rec = card->lastGoodParametres;
                if (rec.lastParent.Get() != pile || rec.isReverse != card->isReversed())
                    return Code(card) + " in " + pile->name() + " has its placement recorded as " +
                           (rec.lastParent ? rec.lastParent->name() : std::string("nowhere")) +
                           (rec.isReverse ? " face down" : " face up");
            }
            if (std::string fault = PileShape(pile, cards); !fault.empty()) return fault;
        }
        return "";
    }

    // Where the pile shows its cards: a column steps down evenly under its
    // anchor, a foundation and the stock stack exactly, the waste's top card
    // lies on the waste.
    std::string PileShape(Node* pile, const std::vector<Card*>& cards) const {
        constexpr float kTolerance = 1.0f;
        if (cards.empty()) return "";
        glm::vec3 anchor = pile->position();
        auto at = [](const Card* c) { return c->node()->position(); };
        auto away = [&](const Card* c, glm::vec3 where) {
            return Code(c) + " rests at (" + std::to_string(at(c).x) + ", " + std::to_string(at(c).y) + "), " +
                   pile->name() + " shows it at (" + std::to_string(where.x) + ", " + std::to_string(where.y) + ")";
        };
        bool column = std::find(nodes_.tableaus.begin(), nodes_.tableaus.end(), pile) != nodes_.tableaus.end();
        if (column) {
            if (glm::length(glm::vec2(at(cards[0]) - anchor)) > kTolerance) return away(cards[0], anchor);
            float step = cards.size() > 1 ? at(cards[0]).y - at(cards[1]).y : 0.0f;
            for (size_t i = 1; i < cards.size(); ++i) {
                glm::vec3 where = anchor - glm::vec3(0, step * float(i), 0);
                if (step <= 0 || glm::length(glm::vec2(at(cards[i]) - where)) > kTolerance)
                    return away(cards[i], where);
            }
            return "";
        }
        if (pile == nodes_.waste)
            return glm::length(glm::vec2(at(cards.back()) - anchor)) > kTolerance ? away(cards.back(), anchor) : "";
        for (Card* c : cards)
            if (glm::length(glm::vec2(at(c) - anchor)) > kTolerance) return away(c, anchor);
        return "";
    }

    std::string Picture() const {
        std::string out;
        for (Node* pile : nodes_.Piles()) {
            out += pile->name() + ":";
            // Two appends, not " " + Code(card): GCC 12 warns wrongly (-Wrestrict) on the latter.
            for (Card* card : Cards(pile)) out.append(" ").append(Code(card));
            out += "\n";
        }
        return out + Str(Current());
    }

    static std::vector<Card*> Cards(const Node* pile) {
        std::vector<Card*> out;
        for (const auto& child : pile->children())
            if (auto* card = child->GetComponent<Card>()) out.push_back(card);
        return out;
    }

    bool AnyCardDragged() const {
        for (Node* n : klondike::BoardManager::instance->cardsPool)
            if (auto* card = n->GetComponent<Card>(); card && card->isOnDrag) return true;
        return false;
    }

    static Numbers Current() {
        auto* stats = klondike::MatchStatistics::instance;
        return {stats->score(), stats->vegasScore(), stats->moves()};
    }

    void Remember() {
        prev_ = Current();
        prevHistory_.clear();
        for (const auto& s : klondike::SaveManager::instance->history())
            prevHistory_.push_back({s.score, s.vegasScore, s.moves});
    }

    klondike::Game& game_;
    const TableNodes& nodes_;
    Numbers prev_;
    std::vector<Numbers> prevHistory_;
    std::string dealt_;
    struct Watch {
        enum Stage { None, Rested, Moved } stage = None;
        size_t depth = 0;
        std::string before;
    } watch_;
};

// ------------------------------------------------------------------ the player

// A window size: the short side 360..1440 px, the long one 1.1 to 2 times as long.
glm::ivec2 RandomShape(std::mt19937& random, bool landscape) {
    int shortSide = std::uniform_int_distribution<int>(360, 1440)(random);
    int longSide = std::min(2560, int(float(shortSide) * std::uniform_real_distribution<float>(1.1f, 2.0f)(random)));
    return landscape ? glm::ivec2(longSide, shortSide) : glm::ivec2(shortSide, longSide);
}

// The length of each frame: fixed at 1/60 s, or varying from frame to frame
// between a fast display's and a slow machine's, from the seed.
class FrameLengths {
public:
    FrameLengths(std::uint32_t seed, bool fixed) : random_(seed ^ 0x9e3779b9u), fixed_(fixed) {}
    double Next() {
        return fixed_ ? 1.0 / 60.0 : std::uniform_real_distribution<double>(kShortestFrame, kLongestFrame)(random_);
    }
    bool fixed() const { return fixed_; }

private:
    std::mt19937 random_;
    bool fixed_;
};

// Random input from one seed: taps on cards, piles and the stock, drags of
// face-up cards to piles, the buttons, new games and replays, pop-up
// buttons, now and then an orientation change or a pause in a drag. The
// pace changes every kPaceFrames, from quiet (the table comes to rest) to
// input on nearly every frame (in the middle of every animation).
class RandomPlayer {
public:
    RandomPlayer(klondike::Game& game, const TableNodes& nodes, std::uint32_t seed)
        : game_(game), nodes_(nodes), random_(seed), shapes_(seed + 1) {}

    // Input for the frame about to run; true when it starts a new deal.
    bool Act(int frame) {
        frame_ = frame;
        if (dragLeft_ > 0) return ContinueDrag();
        if (frame % kPaceFrames == 0) pace_ = std::array{0.02, 0.12, 0.5}[Pick(3)];
        if (Chance(pace_)) return Choose();
        return false;
    }
    // Lifts the finger if it is down.
    void Finish() {
        if (dragLeft_ > 0) {
            pointer_.Release(dragTo_);
            dragLeft_ = 0;
            Note("release (end of input)");
        }
    }

    std::string Recent() const {
        std::string out;
        for (const auto& line : recent_) out += "  " + line + "\n";
        return out;
    }
    // What the game logged, among the inputs.
    void NoteLog() {
        for (const auto& entry : engine::Log::TakeCaptured()) Note("log: " + entry.text);
    }
    // The kinds of input since the last call (see UndoTakesBackTheMove).
    std::string TakeInputKinds() { return std::exchange(kinds_, {}); }
    int inputs = 0;

private:
    bool Choose() {
        int r = Pick(100);
        if (r >= 95) return false;  // a frame of looking
        ++inputs;
        kinds_ += r < 74 ? 'm' : 'o';
        if (r < 22) return TapCard(), false;
        if (r < 32) return TapPile(), false;
        if (r < 46) return TapStock(), false;
        if (r < 74) return BeginDrag(), false;
        if (r < 82) return Press("UndoBtn");
        if (r < 87) return Press("HintBtn");
        if (r < 92) return PopupButton();
        if (r < 94) return Press(Chance(0.5) ? "NewGameBtn" : "ReplayBtn");
        return Rotate(), false;
    }

    void TapCard() {
        Card* card = CardAt(Pick(52));
        glm::vec2 p = PointOn(card);
        pointer_.Tap(p);
        Note("tap " + Code(card) + At(p));
    }
    void TapPile() {
        auto piles = nodes_.Piles();
        Node* pile = piles[size_t(Pick(int(piles.size())))];
        glm::vec2 p = PointOfPile(pile);
        pointer_.Tap(p);
        Note("tap " + pile->name() + At(p));
    }
    void TapStock() {
        glm::vec2 p = klondike::TableProbe::SceneRect(*nodes_.stock).Center();
        pointer_.Tap(p);
        Note("tap Stock" + At(p));
    }

    // Press on a face-up card, kDragMoves moves towards a pile (or anywhere),
    // release: one input per frame.
    void BeginDrag() {
        std::vector<Card*> faceUp;
        for (int i = 0; i < 52; ++i)
            if (!CardAt(i)->isReversed()) faceUp.push_back(CardAt(i));
        if (faceUp.empty()) return TapStock();
        Card* card = faceUp[size_t(Pick(int(faceUp.size())))];
        dragFrom_ = PointOn(card);
        std::string to;
        if (Chance(0.1)) {
            dragTo_ = {Uniform(0, float(engine::Screen::width())), Uniform(0, float(engine::Screen::height()))};
            to = "anywhere";
        } else {
            auto piles = nodes_.Piles();
            Node* pile = piles[size_t(Pick(int(piles.size()) - 1))];  // never onto the stock
            dragTo_ = PointOfPile(pile);
            to = pile->name();
        }
        pointer_.Press(dragFrom_);
        dragLeft_ = kDragMoves + 1;
        Note("drag " + Code(card) + At(dragFrom_) + " to " + to + At(dragTo_));
    }
    bool ContinueDrag() {
        // Now and then the window loses focus in the middle of the drag.
        if (Chance(0.01)) {
            klondike::ApplicationPauseWatcher::OnApplicationPause(true);
            kinds_ += 'o';
            Note("pause in the drag");
        }
        if (--dragLeft_ == 0) {
            pointer_.Release(dragTo_);
            return false;
        }
        float t = float(kDragMoves + 1 - dragLeft_) / kDragMoves;
        pointer_.MoveTo(dragFrom_ + (dragTo_ - dragFrom_) * t);
        return false;
    }

    // A button of the bottom panel; when the panel has slid away, its arrow.
    bool Press(const std::string& name) {
        if (game_.PressControl(name)) {
            Note("press " + name);
            if (name == "UndoBtn") kinds_.back() = 'u';
            return name == "NewGameBtn" || name == "ReplayBtn";
        }
        Note(std::string("press SettingsArrow (") + name + " hidden)" +
             (game_.PressControl("SettingsArrow") ? "" : " - refused"));
        return false;
    }
    // What a player does with a pop-up that is open.
    bool PopupButton() {
        static const char* const buttons[] = {"ContinueBtn", "NoMoreNewGameBtn", "NoMoreReplayBtn",
                                              "FinishNewGameBtn", "CollectBtn"};
        const char* name = buttons[Pick(5)];
        if (game_.PressControl(name)) {
            Note(std::string("press ") + name);
            return std::string(name).find("NewGame") != std::string::npos ||
                   std::string(name).find("Replay") != std::string::npos;
        }
        game_.HandleKey(klondike::Game::Key::Close);
        Note("escape");
        return false;
    }
    // The window turned, or dragged to another shape.
    void Rotate() {
        int w = engine::Screen::width(), h = engine::Screen::height();
        // Shapes come from their own draws: the inputs of a seed stay those
        // of the fixed-frame soak this one grew from, so its seeds replay.
        bool turn = std::bernoulli_distribution(0.5)(shapes_);
        glm::ivec2 shape = turn ? glm::ivec2(h, w) : RandomShape(shapes_, std::bernoulli_distribution(0.5)(shapes_));
        game_.Resize(shape.x, shape.y);
        Note("resize " + std::to_string(shape.x) + "x" + std::to_string(shape.y));
    }

    Card* CardAt(int index) const {
        return klondike::BoardManager::instance->cardsPool[size_t(index)]->GetComponent<Card>();
    }
    glm::vec2 PointOn(const Card* card) const {
        klondike::TableProbe probe(game_.scene());
        return probe.UncoveredPoint(*card).value_or(klondike::TableProbe::SceneRect(*card->node()).Center());
    }
    glm::vec2 PointOfPile(const Node* pile) const {
        klondike::TableProbe probe(game_.scene());
        return probe.PilePoint(*pile).value_or(klondike::TableProbe::SceneRect(*pile).Center());
    }
    static std::string At(glm::vec2 p) {
        return " @" + std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y)));
    }
    void Note(const std::string& what) {
        recent_.push_back("frame " + std::to_string(frame_) + ": " + what);
        if (recent_.size() > size_t(kRecentInputs)) recent_.pop_front();
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

    klondike::Game& game_;
    const TableNodes& nodes_;
    std::mt19937 random_;
    std::mt19937 shapes_;
    engine::SimulatedPointer pointer_;
    double pace_ = 0.1;
    int frame_ = 0;
    int dragLeft_ = 0;
    glm::vec2 dragFrom_{0}, dragTo_{0};
    std::deque<std::string> recent_;
    std::string kinds_;
};

// ------------------------------------------------------------------ the test

class SoakTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    // A headless run of the real game with this seed; the first deal is flying.
    void StartSeeded(std::uint32_t seed, int width, int height) {
        klondike::GameOptions options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = dataDir;
        options.width = width;
        options.height = height;
        options.assets = KLONDIKE_ASSETS;
        game = std::make_unique<klondike::Game>(options);
        ASSERT_TRUE(game->Start());
    }

    // One game of random play from the seed, checked throughout.
    void Play(std::uint32_t seed, bool fixedFrameLengths);

    TableNodes FindNodes() const {
        TableNodes nodes;
        auto* board = Board();
        for (auto* t : board->tableaus) nodes.tableaus.push_back(t->node());
        for (auto* f : board->foundations) nodes.foundations.push_back(f->node());
        nodes.waste = board->waste->node();
        nodes.stock = board->stock->node();
        nodes.stockSlot = nodes.stock->parent();
        nodes.cardsPool = board->cardsPoolObj;
        nodes.undoHolder = game->scene().FindWithTag("UndoHolder");
        return nodes;
    }
};

TEST_P(SoakTest, RandomPlayKeepsTheTableWhole) {
    const std::uint32_t seed = kFirstSeed + std::uint32_t(GetParam());
    const int fixedFrames = EnvNumber("KLONDIKE_SOAK_FIXED_FRAMES", -1);
    Play(seed, fixedFrames < 0 ? seed % kFixedFrameGames == 0 : fixedFrames == 1);
}

// A game the soak found stuck, replayed as it was found (fixed frames): a
// pause in the middle of dragging the AH, then a hint; the queue stayed
// busy on the hint, the table locked, the AH left in the lifted layer.
TEST_F(SoakTest, TheGameOfSeed50097ComesBackToRest) { Play(50097, true); }

void SoakTest::Play(std::uint32_t seed, bool fixedFrameLengths) {
    // The seed also picks the rules and the screen: draw one or three,
    // standard or Vegas scoring, portrait or landscape, and the window's
    // first shape.
    const bool draw3 = seed % 2 == 1, vegas = seed % 4 >= 2, landscape = seed % 3 == 0;
    std::mt19937 shapes(seed);
    const glm::ivec2 shape = seed % 7 == 0 ? RandomShape(shapes, landscape)
                                           : (landscape ? glm::ivec2(960, 540) : glm::ivec2(540, 960));
    FrameLengths frames(seed, fixedFrameLengths);
    ASSERT_NO_FATAL_FAILURE(StartSeeded(seed, shape.x, shape.y));
    Stats()->OnDraw3ToggleSetting(draw3);
    if (vegas) Stats()->OnVegasScoreToggleSetting(true);
    Board()->NewGame();  // the rules apply from this deal on

    TableNodes nodes = FindNodes();
    ASSERT_NE(nodes.undoHolder, nullptr);
    TableInvariants invariants(*game, nodes);
    invariants.NewDeal();
    RandomPlayer player(*game, nodes, seed);
    const std::string rules = std::string(draw3 ? "draw three" : "draw one") + (vegas ? ", Vegas" : ", standard") +
                              ", " + std::to_string(shape.x) + "x" + std::to_string(shape.y) +
                              (frames.fixed() ? ", 1/60 s frames" : ", varying frames");
    auto step = [&] { game->Step(frames.Next()); };

    int frame = 0;
    auto check = [&](bool rest) {
        std::string fault = invariants.AfterFrame();
        if (fault.empty() && rest) fault = invariants.AtRest();
        if (fault.empty() && rest) fault = invariants.UndoTakesBackTheMove(player.TakeInputKinds());
        if (fault.empty()) return true;
        ADD_FAILURE() << "seed " << seed << " (" << rules << "), frame " << frame << ": " << fault << "\n"
                      << invariants.Describe() << "\nlast inputs:\n"
                      << player.Recent();
        return false;
    };

    // 1. Random input, checked after every frame.
    for (; frame < kFramesPerGame; ++frame) {
        if (player.Act(frame)) invariants.NewDeal();
        step();
        player.NoteLog();
        if (!check(Probe().IsSettled())) return;
    }
    player.Finish();

    // 2. No more input: the table comes to rest in bounded game time.
    float until = engine::Time::time + kSettleSeconds;
    do {
        step();
        player.NoteLog();
        ++frame;

        if (!check(false)) return;
        ASSERT_LT(engine::Time::time, until) << "seed " << seed << " (" << rules
                                             << "): the table did not come to rest within " << kSettleSeconds
                                             << " s after the input stopped\n" << invariants.Describe()
                                             << "\nlast inputs:\n"
                                             << player.Recent();
    } while (!Probe().IsSettled());
    if (!check(true)) return;
    EXPECT_FALSE(Board()->IsBoardLocked()) << "seed " << seed << ": the table rests locked";

    // 3. Undo all the way back gives the dealt table, every frame checked.
    auto settle = [&] {
        float limit = engine::Time::time + kSettleSeconds;
        do {
            step();
            ++frame;
            if (!check(false)) return false;
        } while (!Probe().IsSettled() && engine::Time::time < limit);
        return Probe().IsSettled() && check(true);
    };
    if (std::string fault = invariants.UndoAllTheWayGivesTheDeal(settle); !fault.empty())
        ADD_FAILURE() << "seed " << seed << " (" << rules << "), frame " << frame << ": " << fault << "\n"
                      << invariants.Describe() << "\nlast inputs:\n"
                      << player.Recent();

    // What was played, for the soak's figures.
    RecordProperty("frames", frame);
    RecordProperty("inputs", player.inputs);
    RecordProperty("restChecks", invariants.restChecks);
    std::cout << "[ soak     ] seed " << seed << " (" << rules << "): " << frame << " frames, " << player.inputs
              << " inputs, " << invariants.restChecks << " resting tables checked" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakTest, ::testing::Range(0, kGames));

}  // namespace
