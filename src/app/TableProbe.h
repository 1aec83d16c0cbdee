#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/Node.h"
#include "platform/Scene.h"

namespace klondike {

class Card;

// Read-only questions about the game scene as a player would see it: where a
// card or a pile is on the screen, what lies in each pile, whether the table
// has come to rest. The automation driver and the tests share it.
class TableProbe {
public:
    explicit TableProbe(const engine::Scene& scene) : scene_(scene) {}

    // A card by its code (either case); null when the deck is not built.
    Card* FindCard(std::string_view code) const;
    // A pile's node by object name: Tableau1..7, Foundation1..4, "Waste", "Stock".
    engine::Node* Pile(const std::string& name) const;
    static bool IsPileName(const std::string& name);
    // The cards of a pile, bottom first (cards a card carries follow it).
    std::vector<Card*> CardsIn(const engine::Node* pile) const;
    std::vector<std::string> CodesIn(const engine::Node* pile) const;

    // Screen rectangle (scene pixels, origin bottom left) of a node's quad.
    static engine::Rect SceneRect(const engine::Node& node);
    // A scene point on the card that no card drawn over it covers (the
    // centre-most such point); nullopt when it is covered everywhere.
    std::optional<glm::vec2> UncoveredPoint(const Card& card) const;
    // Where a pile's next card goes: its top card's uncovered part, or the pile itself when empty.
    std::optional<glm::vec2> PilePoint(const engine::Node& pile) const;

    // Active in the tree and not faded out: what the player can see.
    static bool IsShown(const engine::Node& node);

    // Nothing moves and nothing is pending on the table: no tween, no
    // routine or delayed message under the table or the lifted layer, the
    // queue idle, the table unlocked, autocomplete not running, no pointer
    // input waiting or held.
    bool IsSettled() const;

    // The piles as the dump shows them: "tableau" (7 arrays), "foundations"
    // (4 arrays), "stock" (child order: index 0 is drawn next) and "waste"
    // (bottom first), card codes lower case when face down.
    nlohmann::json PilesJson() const;

private:
    const engine::Scene& scene_;
};

}  // namespace klondike
