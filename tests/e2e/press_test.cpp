// The driver's press is a finger's tap: it fails, with the reason, where a
// finger could not press the object, and nothing is tapped then.
#include "e2e/Driver.h"
#include "e2e/decks.h"

namespace e2e {
namespace {

TEST(PressE2E, FailsWhereAFingerCouldNotPress) {
    const struct {
        const char* name;
        std::string before;
        std::string press;
        std::string reason;
    } cases[] = {
        {"the bottom panel shut", ShutSettings(), "UndoBtn", "is off the screen"},
        {"behind the options panel", "press OptionsBtn\nframes 15\n", "UndoBtn", "reaches"},
        {"behind the shop", "press ShopBtn\nframes 15\n", "HintBtn", "reaches"},
        {"the table behind the options panel", "press OptionsBtn\nframes 15\n", "SettingsArrow", "reaches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Klondike game;
        RunResult r = game.Run("settle\ntap Stock\nsettle\n" + c.before + "dump\npress " + c.press + "\ndump\n",
                               {"--deck", decks::Play()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("script line"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("a finger cannot press " + c.press), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.Dumps().size(), 1u) << "the script went on";
    }
}

}  // namespace
}  // namespace e2e
