/*
 * Turns cardIDs into two-character codes and back, for one card or a whole deck. A character's
 * position in kRanks and kSuits is its number, so both directions depend on the order of those two
 * strings. ParseDeck splits text into words, passes each to Parse and stops at the first fault.
 */
#include "app/CardCodes.h"

#include <array>
#include <cctype>

#include "cards/Card.h"
#include "common/Constants.h"

namespace klondike {

std::string CardCodes::Format(int cardID, bool faceDown) {
    if (cardID < 0 || cardID >= Constants::CARDS_IN_DECK) return "";
    // Id 22 gives rank index 22 % 13 = 9 and suit index 22 / 13 = 1, so "TD".
    std::string code{kRanks[cardID % Constants::CARDS_IN_COLOR], kSuits[cardID / Constants::CARDS_IN_COLOR]};
    if (faceDown)
        for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string CardCodes::Of(const Card& card) { return Format(card.cardID, card.isReversed()); }

std::optional<int> CardCodes::Parse(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    auto rank = kRanks.find(char(std::toupper(static_cast<unsigned char>(code[0]))));
    auto suit = kSuits.find(char(std::toupper(static_cast<unsigned char>(code[1]))));
    if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
    return int(suit) * Constants::CARDS_IN_COLOR + int(rank);
}

std::optional<std::vector<int>> CardCodes::ParseDeck(std::string_view text, std::string& error) {
    std::vector<int> ids;
    std::array<bool, Constants::CARDS_IN_DECK> seen{};
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        size_t end = text.find_first_of(" ,\t\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view code = text.substr(i, end - i);
        auto id = Parse(code);
        if (!id) {
            error = "bad card code '" + std::string(code) + "' in the deck";
            return std::nullopt;
        }
        // Parse returns only 0..51, so its result can index seen directly.
        if (seen[*id]) {
            error = "card " + Format(*id) + " appears twice in the deck";
            return std::nullopt;
        }
        seen[*id] = true;
        ids.push_back(*id);
        i = end;
    }
    // Repeats were refused above, so 52 ids here mean every card exactly once. Empty text gets
    // this far with 0 cards and fails.
    if (ids.size() != size_t(Constants::CARDS_IN_DECK)) {
        error = "the deck has " + std::to_string(ids.size()) + " cards, not 52";
        return std::nullopt;
    }
    return ids;
}

std::string CardCodes::FormatDeck(const std::vector<int>& cardIDs) {
    std::string out;
    for (int id : cardIDs) {
        if (!out.empty()) out += ' ';
        out += Format(id);
    }
    return out;
}

}  // namespace klondike
