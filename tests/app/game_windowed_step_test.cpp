#include "support/GameFixture.h"

#include "platform/Application.h"
#include "support/HeldBackAssets.h"

namespace {

class GameWindowedStepTest : public GameFixture {
protected:
    // A windowed game (the offscreen video driver in tests), as a browser runs it.
    bool StartWindowed(const std::string& assets = KLONDIKE_ASSETS) {
        klondike::GameOptions options;
        options.seed = 1;
        options.dataDir = dataDir;
        options.assets = assets;
        game = std::make_unique<klondike::Game>(options);
        return game->Start();
    }
    // Turns of the given length; the frames they ran.
    std::int64_t Turns(int count, double seconds) {
        std::int64_t before = engine::Time::frameCount;
        for (int i = 0; i < count; ++i) EXPECT_TRUE(game->StepWindowed(now += seconds));
        return engine::Time::frameCount - before;
    }
    double now = 100.0;
};

// The browser calls a turn at every display frame: while the deal flies each
// turn runs a frame; at rest the turns run nothing until something is due
// (the clock label, within a second), and the time slept is then made up
// before the turn's own frame.
TEST_F(GameWindowedStepTest, RunsFramesWhileBusyAndSleepsAtRest) {
    if (!StartWindowed()) GTEST_SKIP() << "no video device";
    // The deal waits for its start; turns in which nothing moves run nothing.
    for (int i = 0; i < 120 && !game->Busy(); ++i) game->StepWindowed(now += 1.0 / 60.0);
    ASSERT_TRUE(game->Busy());
    Turns(1, 1.0 / 60.0);  // the time waited is made up here
    // While the deal plays, game time keeps to the turns' time (a turn inside
    // one of the deal's short waits runs its frame at the next turn).
    float dealStart = engine::Time::time;
    EXPECT_GE(Turns(10, 1.0 / 60.0), 8);
    EXPECT_NEAR(engine::Time::time - dealStart, 10.0f / 60.0f, 1.0f / 60.0f + 0.001f);
    for (int i = 0; i < 60 * 20 && game->Busy(); ++i) game->StepWindowed(now += 1.0 / 60.0);
    ASSERT_FALSE(game->Busy());
    Turns(3, 1.0 / 60.0);  // the picture of the rest is drawn

    EXPECT_LE(Turns(20, 0.001), 1) << "turns at rest must not each run a frame";
    float before = engine::Time::time;
    EXPECT_GE(Turns(1, 1.0), 1);
    // Made up as far as the next thing due (the clock label) and one display
    // interval for the turn's own frame.
    EXPECT_NEAR(engine::Time::time - before, 1.0f, 1.0f / 60.0f + 0.005f);
}

// A page's turns across the hand-over from the loader to the table: the
// turns go on against the new run's loop, and the deal plays and comes to rest.
TEST_F(GameWindowedStepTest, TheTurnsGoOnFromTheLoaderToADealtTable) {
    HeldBackAssets files({"faces/set1.png", "BG/BG (1).txt"});
    if (!StartWindowed(files.folder())) GTEST_SKIP() << "no video device";
    Turns(5, 1.0 / 60.0);
    EXPECT_FALSE(game->TableShown());
    files.Arrive("faces/set1.png");
    files.Arrive("BG/BG (1).txt");
    for (int i = 0; i < 10 && !game->TableShown(); ++i) game->StepWindowed(now += 1.0 / 60.0);
    ASSERT_TRUE(game->TableShown());
    for (int i = 0; i < 120 && !game->Busy(); ++i) game->StepWindowed(now += 1.0 / 60.0);
    EXPECT_TRUE(game->Busy()) << "the deal plays";
    for (int i = 0; i < 60 * 20 && game->Busy(); ++i) game->StepWindowed(now += 1.0 / 60.0);
    EXPECT_FALSE(game->Busy()) << "and comes to rest";
    EXPECT_EQ(game->scene().Find("Stock")->GetComponent<klondike::Stock>() != nullptr, true);
}

// A quit request (the exit pop-up, the leave-the-game step) ends the turns
// until it is withdrawn, as a page that cannot close itself does.
TEST_F(GameWindowedStepTest, QuitEndsTheTurnsUntilWithdrawn) {
    if (!StartWindowed()) GTEST_SKIP() << "no video device";
    EXPECT_TRUE(game->StepWindowed(now));
    game->application().RequestQuit();
    EXPECT_FALSE(game->StepWindowed(now += 0.02));
    game->application().CancelQuit();
    EXPECT_TRUE(game->StepWindowed(now += 0.02));
}

}  // namespace
