#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/VideoSubsystem.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

// The empty compose table is only for the subsystem's opening: afterwards
// the environment is the player's again (programs the game starts inherit
// it), and a table the player named is never touched.
TEST(VideoSubsystemTest, TheComposeTableVariableIsThePlayersAgainOnceOpen) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    for (const char* players : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        ScopedEnv compose(VideoSubsystem::kComposeVariable, players);
        VideoSubsystem video;
        if (!video.ok()) GTEST_SKIP() << "no offscreen video driver";
        const char* now = std::getenv(VideoSubsystem::kComposeVariable);
        if (players) EXPECT_STREQ(now, players);
        else EXPECT_EQ(now, nullptr);
    }
}

}  // namespace
}  // namespace engine
