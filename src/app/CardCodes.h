#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klondike {

class Card;

// Two-letter card codes: the rank (A 2 3 4 5 6 7 8 9 T J Q K) then the suit
// (C D H S), "TH" for the ten of hearts. A face-down card is written in lower
// case ("th"); parsing takes either case.
class CardCodes {
public:
    static constexpr std::string_view kRanks = "A23456789TJQK";
    static constexpr std::string_view kSuits = "CDHS";

    // The code of a cardID (13 × suit + rank − 1); empty for an id outside 0..51.
    static std::string Format(int cardID, bool faceDown = false);
    // The code of a card as it lies now.
    static std::string Of(const Card& card);
    // The cardID of a code; nullopt when it is not one.
    static std::optional<int> Parse(std::string_view code);

    // A whole deck: 52 distinct codes separated by spaces and/or commas, in
    // dealt order. On failure, error holds a one-line reason.
    static std::optional<std::vector<int>> ParseDeck(std::string_view text, std::string& error);
    // The codes of a deck joined by spaces.
    static std::string FormatDeck(const std::vector<int>& cardIDs);
};

}  // namespace klondike
