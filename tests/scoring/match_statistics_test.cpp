/*
 * Follows a deal's score, moves and clock through the labels that show them. The normal and Vegas
 * totals are kept side by side and the scoring mode picks which one is shown, so the tests change
 * both and then switch modes. Elapsed time is totalTime minus startTime: some tests let frames add
 * to it, others set the two fields directly to reach a boundary without stepping there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Text.h"
#include "platform/Time.h"
#include "scoring/MatchStatistics.h"
#include "support/SceneFixture.h"

using klondike::MatchStatistics;
using klondike::ScoreType;

// The statistics on a node of their own, with the four labels the scene gives them.
class MatchStatisticsTest : public SceneFixture {
protected:
    void SetUp() override {
        // The node is built detached and joins the root last, so the labels are already assigned
        // when creation writes texts such as "Moves: 0" into them. The root then owns the node,
        // and stats remains a plain observer.
        auto built = std::make_unique<engine::Node>("Table");
        stats = built->AddComponent<MatchStatistics>();
        stats->timeText = Label(*built, "Time");
        stats->movesText = Label(*built, "Moves");
        stats->scoreText = Label(*built, "Score");
        stats->finalInfo = Label(*built, "FinalInfo");
        root->AddChild(std::move(built));
    }

    static engine::Text* Label(engine::Node& parent, const std::string& name) {
        return parent.CreateChild(name)->AddComponent<engine::Text>();
    }

    std::string Score() const { return stats->scoreText->text(); }
    std::string TimeLabel() const { return stats->timeText->text(); }

    MatchStatistics* stats = nullptr;
};

TEST_F(MatchStatisticsTest, CreationResetsTheDealAndRegisters) {
    EXPECT_EQ(MatchStatistics::instance, stats);
    EXPECT_EQ(stats->score(), 0);
    // Both totals are reset together, whichever mode is active; the Vegas one starts at -52, not
    // 0.
    EXPECT_EQ(stats->vegasScore(), -52);
    EXPECT_EQ(stats->moves(), 0);
    EXPECT_EQ(stats->movesText->text(), "Moves: 0");
    EXPECT_EQ(Score(), "Score: 0");
    EXPECT_FALSE(stats->isDraw3());
    EXPECT_EQ(stats->GetStringScoreType(), "normal");
}

TEST_F(MatchStatisticsTest, ScoreLabelAfterAResetFollowsTheMode) {
    const struct {
        ScoreType type;
        std::string label;
    } cases[] = {{ScoreType::normal, "Score: 0"}, {ScoreType::vegas, "Score: -52 $"}, {ScoreType::none, ""}};
    for (const auto& c : cases) {
        stats->ChangeScoringType(c.type);
        // All three values are made dirty first, so the reset has something to undo. It is sent as
        // a message by name, the way a broadcast reaches it, and must leave the scoring mode
        // alone.
        stats->AddScore(40);
        stats->SetVegasScore(3);
        stats->SetMoves(9);
        EXPECT_TRUE(stats->node()->SendMessage("ResetState"));
        EXPECT_EQ(Score(), c.label) << int(c.type);
        EXPECT_EQ(stats->movesText->text(), "Moves: 0");
    }
}

TEST_F(MatchStatisticsTest, SwitchingModesShowsTheTotalKeptAllAlong) {
    // 25 - 40 = -15: the normal total has no floor at zero. The Vegas total goes from -52 to -42
    // unseen while normal mode is shown.
    stats->AddScore(25);
    stats->AddScore(-40);
    stats->SetVegasScore(stats->vegasScore() + 10);
    EXPECT_EQ(Score(), "Score: -15");

    stats->OnVegasScoreToggleSetting(true);
    EXPECT_TRUE(stats->IsVegasGame());
    EXPECT_EQ(Score(), "Score: -42 $");

    // Switching Vegas off is not a way back to standard scoring.
    stats->OnVegasScoreToggleSetting(false);
    EXPECT_TRUE(stats->IsVegasGame());
    EXPECT_EQ(Score(), "Score: -42 $");
    // The normal toggle follows the same rule: switching a toggle off selects nothing, so an off
    // call cannot undo the mode the other toggle chose.
    stats->OnNormalScoreToggleSetting(false);
    EXPECT_TRUE(stats->IsVegasGame());

    stats->OnNormalScoreToggleSetting(true);
    EXPECT_FALSE(stats->IsVegasGame());
    EXPECT_EQ(Score(), "Score: -15");

    stats->OnDraw3ToggleSetting(true);
    EXPECT_TRUE(stats->isDraw3());
}

TEST_F(MatchStatisticsTest, ClockLabelRunsEveryFrameAndFreezesWhenStopped) {
    Step(90);  // 1.5 s on the 60 Hz manual clock
    EXPECT_EQ(TimeLabel(), "Time: 00:01");
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(stats->GetGameTime(), 1.5f, 0.02f);

    stats->StopTime();
    float stopped = stats->GetGameTime();
    // Two more seconds of frames would bring a running clock to "00:03".
    Step(120);
    EXPECT_EQ(TimeLabel(), "Time: 00:01");
    EXPECT_FLOAT_EQ(stats->GetGameTime(), stopped);

    // A new deal starts the clock again from zero.
    stats->ResetState();
    Step(1);
    EXPECT_EQ(TimeLabel(), "Time: 00:00");
    EXPECT_TRUE(stats->timeRun);
}

TEST_F(MatchStatisticsTest, ClockLabelAtTheNinetyNineMinuteBoundary) {
    engine::Time::timeScale = 0.0f;  // frames add nothing: the label shows exactly the set time
    // A start of 100 rather than 0 shows that the label subtracts it: 6040 taken raw would already
    // be past the limit.
    stats->startTime = 100.0f;
    stats->totalTime = 100.0f + 5940.0f;
    Step();
    EXPECT_EQ(TimeLabel(), "Time: 99:00");
    // The limit itself still reads "99:00"; the sign appears strictly beyond it.
    stats->totalTime = 100.0f + 5940.5f;
    Step();
    EXPECT_EQ(TimeLabel(), "Time: ∞");
}

// The clock sums one frame time per frame for 99 minutes: whatever the
// frame rate, the label turns to "∞" on the first frame past 5940 s of
// frames, not seconds later (a float sum of 1/60 s frames ran 12 s late).
TEST_F(MatchStatisticsTest, ClockTurnsToInfinityWhenNinetyNineMinutesOfFramesHavePassed) {
    for (double frame : {1.0 / 144.0, 1.0 / 60.0, 1.0 / 30.0, 0.1}) {
        clock.SetStep(frame);
        stats->ResetState();
        constexpr double kSlack = 1e-3;  // the float frame time's own rounding, summed
        long long k = 0;
        // k counts the frames already run, and the condition looks at the one about to run, so
        // this stops at the last frame clearly short of the limit. With 0.1 s frames that is k =
        // 59399, or 5939.9 s; the second loop then runs two more, to 5940.1 s.
        for (; (k + 1) * frame < 5940.0 - kSlack; ++k) Step();
        EXPECT_NE(TimeLabel(), "Time: ∞") << "frame " << frame << " s, at " << k * frame << " s";
        for (; k * frame <= 5940.0 + kSlack; ++k) Step();
        EXPECT_EQ(TimeLabel(), "Time: ∞") << "frame " << frame << " s, at " << k * frame << " s";
        // Even at 1/144 s, some 855,000 frames, the sum may drift by no more than a millisecond.
        EXPECT_NEAR(stats->GetGameTime(), k * frame, kSlack) << "frame " << frame << " s";
    }
}

TEST_F(MatchStatisticsTest, WinSummaryHasThreeLinesInEveryMode) {
    const struct {
        ScoreType type;
        float seconds;
        std::string summary;
    } cases[] = {
        {ScoreType::normal, 205.0f, "Time: 03:25\nMoves: 87\nScore: 410"},
        {ScoreType::vegas, 205.0f, "Time: 03:25\nMoves: 87\nScore: 13 $"},
        {ScoreType::none, 205.0f, "Time: 03:25\nMoves: 87\nScore: "},
        {ScoreType::normal, 6000.0f, "Time: ∞\nMoves: 87\nScore: 410"},
    };
    for (const auto& c : cases) {
        stats->ChangeScoringType(c.type);
        // Both totals are set in each case, so the summary has to choose by mode. Without scoring,
        // the "Score: " heading stays with nothing after it, unlike the label in play, which goes
        // empty.
        stats->SetScore(410);
        stats->SetVegasScore(13);
        stats->SetMoves(87);
        stats->startTime = 30.0f;
        stats->totalTime = 30.0f + c.seconds;
        stats->ShowFinalInfo();
        EXPECT_EQ(stats->info, c.summary);
        EXPECT_EQ(stats->finalInfo->text(), c.summary);
    }
}
