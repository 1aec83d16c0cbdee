/*
 * Pins down the two-character card codes in both directions, for single cards and for whole decks.
 * Single codes are checked over all 52 ids, with upper case for the plain form and lower case for
 * the flagged one. Deck parsing must keep the order given and explain a refusal in one line.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/CardCodes.h"

namespace klondike {
namespace {

TEST(CardCodesTest, EveryCardIdRoundTripsThroughItsCode) {
    std::set<std::string> seen;
    for (int id = 0; id < 52; ++id) {
        std::string code = CardCodes::Format(id);
        EXPECT_TRUE(seen.insert(code).second) << code;
        EXPECT_EQ(CardCodes::Parse(code), id) << code;
        std::string down = CardCodes::Format(id, true);
        EXPECT_EQ(CardCodes::Parse(down), id) << down;
        EXPECT_NE(down, code);
    }
    // cardID = 13 × suit + rank − 1, suits clubs, diamonds, hearts, spades.
    EXPECT_EQ(CardCodes::Format(0), "AC");
    EXPECT_EQ(CardCodes::Format(12), "KC");
    // 35 = 13 × 2 + 9: suit 2 is hearts and rank 10 is written T, which keeps every code two
    // characters long.
    EXPECT_EQ(CardCodes::Format(13 * 2 + 9), "TH");
    EXPECT_EQ(CardCodes::Format(13 * 2 + 9, true), "th");
    EXPECT_EQ(CardCodes::Format(51), "KS");
    EXPECT_EQ(CardCodes::Format(52), "");
    EXPECT_EQ(CardCodes::Format(-1), "");
}

TEST(CardCodesTest, RejectsWhatIsNotACode) {
    // Ten is T and the ace is A, so 10H and 1C fail; a leading space is not trimmed for a single
    // code.
    for (const char* bad : {"", "A", "ACE", "1C", "AX", "0S", "10H", " AC"}) EXPECT_FALSE(CardCodes::Parse(bad)) << bad;
}

TEST(CardCodesTest, ADeckIsFiftyTwoDistinctCodesSeparatedBySpacesOrCommas) {
    std::vector<int> ids;
    // Descending ids, so a parser that sorted its result would fail.
    for (int id = 51; id >= 0; --id) ids.push_back(id);
    std::string spaced = CardCodes::FormatDeck(ids);
    std::string mixed = spaced;
    for (size_t i = 0; i < mixed.size(); i += 6)
        if (mixed[i] == ' ') mixed.replace(i, 1, " , ");
    std::string error;
    EXPECT_EQ(CardCodes::ParseDeck(spaced, error), ids) << error;
    EXPECT_EQ(CardCodes::ParseDeck(mixed, error), ids) << error;

    struct Case {
        std::string deck;
        std::string reasonHas;
    };
    // Cuts off the last code, AC. Adding KS or ZZ then brings the count back to 52, so the
    // duplicate or the unreadable code has to be the reason given.
    std::string first51 = spaced.substr(0, spaced.rfind(' '));
    for (const Case& c : {Case{first51, "51 cards"}, Case{first51 + " KS", "twice"}, Case{first51 + " ZZ", "ZZ"},
                          Case{spaced + " AC", "twice"}, Case{"", "0 cards"}}) {
        // Cleared so that the previous case's message cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(CardCodes::ParseDeck(c.deck, error));
        EXPECT_NE(error.find(c.reasonHas), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace klondike
