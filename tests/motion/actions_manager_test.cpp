/*
 * Checks the two static helpers of ActionsManager: RunAction, which calls a std::function only
 * when it holds a target, and ToEnum, which turns text into an enum value or returns the fallback
 * passed in. Conversions are judged by their result and by the captured engine log together. That
 * log is shared static state, so a test clears it before the conversions it wants to judge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/Enums.h"
#include "motion/ActionsManager.h"
#include "platform/Log.h"

using klondike::ActionsManager;
using klondike::AnimationStatus;
using klondike::Enums;
using klondike::ScoreType;

namespace {

TEST(ActionsManagerTest, RunActionCallsPresentActionsWithTheirArguments) {
    int calls = 0;
    std::string seen;
    ActionsManager::RunAction(std::function<void()>([&] { ++calls; }));
    // Adds 10 to the 1 from the call above, so the total of 11 proves that both ran once and that
    // the argument arrived.
    ActionsManager::RunAction(std::function<void(int)>([&](int n) { calls += n; }), 10);
    ActionsManager::RunAction(std::function<void(const std::string&, int)>(
                                  [&](const std::string& s, int n) { seen = s + std::to_string(n); }),
                              "card", 7);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(seen, "card7");
}

TEST(ActionsManagerTest, RunActionSkipsAbsentActions) {
    // Calling an empty std::function would throw bad_function_call.
    EXPECT_NO_THROW(ActionsManager::RunAction(std::function<void()>{}));
    EXPECT_NO_THROW(ActionsManager::RunAction(std::function<void(int)>{}, 1));
    EXPECT_NO_THROW(ActionsManager::RunAction(std::function<void(int, float)>{}, 1, 2.0f));
}

// Each fallback differs from the expected value, so a lookup that failed and returned the fallback
// could not pass unnoticed.
TEST(ActionsManagerTest, ToEnumReadsNamesOfEveryGameEnumeration) {
    engine::Log::Clear();
    EXPECT_EQ(ActionsManager::ToEnum("hearts", Enums::CardColor::clubs, false), Enums::CardColor::hearts);
    EXPECT_EQ(ActionsManager::ToEnum("King", Enums::CardValue::Ace, false), Enums::CardValue::King);
    EXPECT_EQ(ActionsManager::ToEnum("Ace", Enums::CardValue::King, false), Enums::CardValue::Ace);
    EXPECT_EQ(ActionsManager::ToEnum("foundation2foundation", Enums::MoveOptions::waste2tableau, false),
              Enums::MoveOptions::foundation2foundation);
    EXPECT_EQ(ActionsManager::ToEnum("clerp", Enums::LerpType::lerp, false), Enums::LerpType::clerp);
    EXPECT_EQ(ActionsManager::ToEnum("Background", Enums::ThemeItem::CardFace, false), Enums::ThemeItem::Background);
    EXPECT_EQ(ActionsManager::ToEnum("vegas", ScoreType::none, false), ScoreType::vegas);
    EXPECT_EQ(ActionsManager::ToEnum("inProgress", AnimationStatus::none, false), AnimationStatus::inProgress);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

// A name that matches no enumerator yields the fallback and a logged error; "2" shows that digits
// are not read as a numeric value.
TEST(ActionsManagerTest, ToEnumCaseRulesAndFallbacks) {
    struct Case {
        std::string value;
        bool ignoreCase;
        Enums::CardColor expected;
        bool logsError;
    };
    const std::vector<Case> cases = {
        {"SPADES", true, Enums::CardColor::spades, false},
        {"Diamonds", true, Enums::CardColor::diamonds, false},
        {"SPADES", false, Enums::CardColor::clubs, true},
        {"", false, Enums::CardColor::clubs, false},
        {"", true, Enums::CardColor::clubs, false},
        {"spade", true, Enums::CardColor::clubs, true},
        {"2", false, Enums::CardColor::clubs, true},
    };
    // Echo is off while the failing conversions log their errors, and goes back on after the loop
    // because the setting outlives this test.
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.value + "'" + (c.ignoreCase ? " ignoring case" : ""));
        // Without this, an error logged by an earlier case would count for this one.
        engine::Log::Clear();
        EXPECT_EQ(ActionsManager::ToEnum(c.value, Enums::CardColor::clubs, c.ignoreCase), c.expected);
        EXPECT_EQ(!engine::Log::Captured().empty(), c.logsError);
    }
    engine::Log::SetEcho(true);
}

}  // namespace
