#include <gtest/gtest-spi.h>

#include "e2e/Driver.h"

namespace e2e {
namespace {

// A game that never finishes its script is killed once the run limit is up,
// and the test that ran it fails, instead of the suite waiting for ever.
TEST(DriverE2E, AHungGameIsKilledAndFailsItsTest) {
    ::setenv("KLONDIKE_E2E_RUN_LIMIT", "2", 1);
    Klondike game;
    RunResult r;
    // A day of game time, frame by frame: far longer than the limit.
    EXPECT_NONFATAL_FAILURE(r = game.Run("wait 86400\n"), "did not finish within 2 s and was killed");
    ::unsetenv("KLONDIKE_E2E_RUN_LIMIT");
    EXPECT_EQ(r.exitCode, -1) << "no exit status: it was killed";
}

}  // namespace
}  // namespace e2e
