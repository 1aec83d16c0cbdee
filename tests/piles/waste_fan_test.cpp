// The waste's fan as a player sees it: once a card has reached the waste, no
// waste card moves again (no sideways jump when the fan is re-laid).
#include <gtest/gtest.h>

#include <map>

#include "e2e/decks.h"
#include "piles/Waste.h"
#include "support/GameFixture.h"
#include "undo/SaveManager.h"

namespace {

class WasteFanTest : public GameFixture {
protected:
    // Every waste card's world position, by code.
    std::map<std::string, glm::vec3> Fan() const {
        std::map<std::string, glm::vec3> at;
        for (klondike::Card* card : Probe().CardsIn(Pile("Waste")))
            at[klondike::CardCodes::Of(*card)] = card->node()->position();
        return at;
    }

    // Runs the frames of one action until the table rests, and checks that
    // from the frame the moving card sits in the waste at its final place,
    // every waste card already stands where it ends up.
    void ExpectNoJump(const std::string& moving, const std::function<void()>& act) {
        act();
        std::vector<std::map<std::string, glm::vec3>> frames;
        float until = engine::Time::time + 5.0f;
        do {
            Step();
            frames.push_back(Fan());
        } while (!Probe().IsSettled() && engine::Time::time < until);
        Step(30);  // the deferred re-layouts included
        const auto settled = Fan();
        ASSERT_TRUE(settled.count(moving)) << moving << " did not end in the waste";
        size_t arrived = 0;
        while (arrived < frames.size() && !(frames[arrived].count(moving) &&
                                            glm::distance(frames[arrived].at(moving), settled.at(moving)) < 0.01f))
            ++arrived;
        ASSERT_LT(arrived, frames.size()) << moving << " never reached its place while the table moved";
        for (size_t f = arrived; f < frames.size(); ++f)
            for (const auto& [code, at] : settled) {
                ASSERT_TRUE(frames[f].count(code)) << code << " missing " << f - arrived << " frames after";
                EXPECT_LT(glm::distance(frames[f].at(code), at), 0.01f)
                    << code << " stands " << frames[f].at(code).x - at.x << " px off its place "
                    << f - arrived << " frames after " << moving << " arrived";
            }
    }
};

// Draw one: 6D, 2S, QS in turn (the third draw is the first to push a card
// to the fan's back), then QS played onto KH and taken back by an undo.
TEST_F(WasteFanTest, TheFanStandsStillOnceEachDrawnOrUndoneCardHasArrived) {
    StartGame(e2e::decks::Play());
    ASSERT_TRUE(Settle());
    struct Case {
        const char* what;
        std::string moving;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"first draw", "6D", [&] { Tap("Stock"); }},
        {"second draw", "2S", [&] { Tap("Stock"); }},
        {"third draw", "QS", [&] { Tap("Stock"); }},
        {"undo back to the waste", "QS",
         [&] {
             Tap("QS");
             ASSERT_TRUE(Settle());
             ASSERT_EQ(Codes("Tableau5").back(), "QS");
             klondike::SaveManager::instance->Undo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNoJump(c.moving, c.act);
    }
    EXPECT_EQ(Codes("Waste"), (std::vector<std::string>{"6D", "2S", "QS"}));
}

}  // namespace
