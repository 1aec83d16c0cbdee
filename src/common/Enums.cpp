/*
 * Turns enumerators into fixed names, with one constant table per enumeration and a shared
 * bounds-checked lookup behind them. Each table follows the numeric order of its enumeration in
 * the header, so reordering either side alone gives wrong names. The returned views point at
 * string literals and stay valid for the whole run.
 */
#include "common/Enums.h"

namespace klondike {

namespace {
template <size_t N>
std::string_view Pick(const std::array<std::string_view, N>& names, int index) {
    // An index outside the table gives an empty view. ActionsManager::ToEnum relies on this: it
    // casts 0 to 63 to the enumeration and skips the numbers that have no name.
    return index >= 0 && index < int(N) ? names[size_t(index)] : std::string_view{};
}
}  // namespace

std::string_view Enums::Name(CardColor color) {
    static constexpr std::array<std::string_view, 4> names{"clubs", "diamonds", "hearts", "spades"};
    return Pick(names, int(color));
}

std::string_view Enums::Name(CardValue value) {
    static constexpr std::array<std::string_view, 13> names{"Ace", "Two", "Three", "Four", "Five",
                                                            "Six", "Seven", "Eight", "Nine", "Ten",
                                                            "Jack", "Queen", "King"};
    // Card values start at 1, hence the shift: Ace (1) reads entry 0 and King (13) entry 12, while
    // 0 becomes -1 and gives an empty name.
    return Pick(names, int(value) - 1);
}

std::string_view Enums::Name(MoveOptions move) {
    static constexpr std::array<std::string_view, 6> names{"waste2tableau", "waste2foundation",
                                                           "tableau2foundation", "foundation2tableau",
                                                           "tableau2tableau", "foundation2foundation"};
    return Pick(names, int(move));
}

std::string_view Enums::Name(LerpType type) {
    static constexpr std::array<std::string_view, 6> names{"hermite", "sinerp", "coserp", "berp", "clerp", "lerp"};
    return Pick(names, int(type));
}

std::string_view Enums::Name(ThemeItem item) {
    static constexpr std::array<std::string_view, 3> names{"CardFace", "CardBack", "Background"};
    return Pick(names, int(item));
}

std::string_view Name(ScoreType type) {
    static constexpr std::array<std::string_view, 3> names{"none", "normal", "vegas"};
    return Pick(names, int(type));
}

std::string_view Name(AnimationStatus status) {
    static constexpr std::array<std::string_view, 2> names{"none", "inProgress"};
    return Pick(names, int(status));
}

}  // namespace klondike
