#pragma once
#include "e2e/Driver.h"

// The given decks of the end-to-end tests, written as columns (bottom card
// first, the last dealt face up) and the stock's draw order.
namespace e2e::decks {

// A table built for the move rules: 9S alone in column 1 (it empties when
// moved), 8H on a face-down card, TD, 7C, KH on face-down cards, AS and 9C
// on top of the long columns; the stock draws 6D, then 2S, then QS.
inline std::string Play() {
    return MakeDeck({{{"9S"},
                      {"3D", "8H"},
                      {"4D", "5D", "TD"},
                      {"4H", "5H", "6H", "7C"},
                      {"JC", "QC", "KC", "JD", "KH"},
                      {"2H", "3H", "JH", "QH", "KS", "AS"},
                      {"5C", "6C", "8C", "TC", "2D", "7D", "9C"}}},
                    {"6D", "2S", "QS"});
}

// No move at all, ever: every face-up card is red and of rank 2..5, every
// black card below rank 5 and every ace lies face down, so nothing in the
// stock or on the table fits anywhere.
inline std::string NoMove() {
    return MakeDeck({{{"2D"},
                      {"AC", "2H"},
                      {"AS", "2C", "3D"},
                      {"AD", "2S", "3C", "3H"},
                      {"AH", "3S", "4C", "4S", "4D"},
                      {"6C", "7C", "8C", "9C", "TC", "4H"},
                      {"JC", "QC", "KC", "6S", "7S", "8S", "5D"}}});
}

// Won by taps alone. Each column holds one suit's low cards, lowest on top,
// with a King at the bottom of four columns; the stock draws the sevens to
// queens in the order the foundations take them. Tapping the tableau's aces
// to sixes, then every drawn card, leaves stock and waste empty with the four
// Kings still on the table.
inline std::vector<std::string> SortedDraws();
inline std::string Sorted() {
    return MakeDeck({{{"AD"},
                      {"KH", "AH"},
                      {"KS", "2S", "AS"},
                      {"6S", "5S", "4S", "3S"},
                      {"6H", "5H", "4H", "3H", "2H"},
                      {"KD", "6D", "5D", "4D", "3D", "2D"},
                      {"KC", "6C", "5C", "4C", "3C", "2C", "AC"}}},
                    SortedDraws());
}

// A column grown to 18 cards by taps: six face-down cards and the KS in the
// last column, and the stock draws QH down to 2H alternating in colour, each
// fitting only there (no other top takes any of them, the aces lie face
// down). LongColumnDraws() are the cards to tap, each after a draw.
inline std::vector<std::string> LongColumnDraws() {
    return {"QH", "JS", "TH", "9S", "8H", "7S", "6H", "5S", "4H", "3S", "2H"};
}
inline std::string LongColumn() {
    return MakeDeck({{{"2C"},
                      {"5H", "2D"},
                      {"5D", "6D", "2S"},
                      {"7D", "8D", "9D", "3D"},
                      {"TD", "JD", "QD", "KD", "3H"},
                      {"6C", "7C", "8C", "9C", "TC", "4C"},
                      {"JC", "QC", "KC", "AH", "AD", "AC", "KS"}}},
                    LongColumnDraws());
}

// The stock of Sorted() in draw order.
inline std::vector<std::string> SortedDraws() {
    std::vector<std::string> draws;
    for (const char* r = "789TJQ"; *r; ++r)
        for (const char* s = "CDHS"; *s; ++s) draws.push_back(std::string{*r, *s});
    return draws;
}

// The taps that clear Sorted()'s aces to sixes from the tableau, suit by suit.
inline std::vector<std::string> SortedTableauTaps() {
    return {"AC", "2C", "3C", "4C", "5C", "6C", "AD", "2D", "3D", "4D", "5D", "6D",
            "AH", "2H", "3H", "4H", "5H", "6H", "AS", "2S", "3S", "4S", "5S", "6S"};
}

}  // namespace e2e::decks

namespace e2e::decks {

// NoMove() with one change: the 4C, which fits on the 5D on top of the last
// column, lies at the bottom of the stock (drawn last) instead of face down
// on the table. (It is the first stock card dealt, so every check after the
// deal sees it.)
inline std::string DeepStockFit() {
    return MakeDeck({{{"2D"},
                      {"AC", "2H"},
                      {"AS", "2C", "3D"},
                      {"AD", "2S", "3C", "3H"},
                      {"AH", "3S", "9D", "4S", "4D"},
                      {"6C", "7C", "8C", "9C", "TC", "4H"},
                      {"JC", "QC", "KC", "6S", "7S", "8S", "5D"}}},
                    {"TD", "JD", "QD", "KD", "6H", "7H", "8H", "9H", "TH", "JH", "QH", "KH",
                     "5H", "5C", "6D", "7D", "8D", "5S", "9S", "TS", "JS", "QS", "KS", "4C"});
}

// DeepStockFit() with the 4C drawn first, so it is the last card the deal
// sends: the checks of the stock cards landing before it must not take the
// deal for a lost one.
inline std::string StockFitDealtLast() {
    return MakeDeck({{{"2D"},
                      {"AC", "2H"},
                      {"AS", "2C", "3D"},
                      {"AD", "2S", "3C", "3H"},
                      {"AH", "3S", "9D", "4S", "4D"},
                      {"6C", "7C", "8C", "9C", "TC", "4H"},
                      {"JC", "QC", "KC", "6S", "7S", "8S", "5D"}}},
                    {"4C", "TD", "JD", "QD", "KD", "6H", "7H", "8H", "9H", "TH", "JH", "QH", "KH",
                     "5H", "5C", "6D", "7D", "8D", "5S", "9S", "TS", "JS", "QS", "KS"});
}


}  // namespace e2e::decks
