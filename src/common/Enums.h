#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace klondike {

// The game's shared enumerations, with the numbers stored values and
// indexes rely on.
struct Enums {
    // The suit, despite the name (red or black is Card::isRed).
    enum class CardColor { clubs = 0, diamonds = 1, hearts = 2, spades = 3 };
    enum class CardValue {
        Ace = 1, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, Jack, Queen, King
    };
    enum class MoveOptions {
        waste2tableau = 0, waste2foundation = 1, tableau2foundation = 2,
        foundation2tableau = 3, tableau2tableau = 4, foundation2foundation = 5
    };
    enum class LerpType { hermite = 0, sinerp = 1, coserp = 2, berp = 3, clerp = 4, lerp = 5 };
    // The kind of a shop item (the shop entry component shares the name).
    enum class ThemeItem { CardFace = 0, CardBack = 1, Background = 2 };

    static std::string_view Name(CardColor color);
    static std::string_view Name(CardValue value);
    static std::string_view Name(MoveOptions move);
    static std::string_view Name(LerpType type);
    static std::string_view Name(ThemeItem item);
};

enum class ScoreType { none = 0, normal = 1, vegas = 2 };
enum class AnimationStatus { none = 0, inProgress = 1 };

std::string_view Name(ScoreType type);
std::string_view Name(AnimationStatus status);

}  // namespace klondike
