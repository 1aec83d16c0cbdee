#include "support/GameFixture.h"

#include "assist/Autocomplete.h"
#include "platform/Button.h"
#include "undo/SaveManager.h"

namespace {

using Key = klondike::Game::Key;

class GameKeysTest : public GameFixture {};

// Each shortcut goes through its control's operation: Space draws, Ctrl+Z
// undoes, N deals anew, Escape closes the open pop-up.
TEST_F(GameKeysTest, ShortcutsDoWhatTheirControlsDo) {
    StartGame();
    ASSERT_TRUE(Settle());
    auto stock = Codes("Stock");

    game->HandleKey(Key::Draw);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Codes("Waste").size(), 1u);
    EXPECT_EQ(Stats()->moves(), 1);

    game->HandleKey(Key::Undo);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Codes("Waste").empty());
    EXPECT_EQ(Codes("Stock"), stock);

    ASSERT_TRUE(Press("OptionsBtn"));
    Step(2);
    ASSERT_TRUE(klondike::TableProbe::IsShown(*game->scene().Find("OptionsPanel")));
    game->HandleKey(Key::Close);
    Step(2);
    EXPECT_FALSE(game->scene().Find("OptionsPanel"));
    // The dimmed screen fades out after the panel; until then it takes taps.
    Step(30);

    game->HandleKey(Key::NewGame);
    ASSERT_TRUE(Settle());
    EXPECT_NE(Codes("Stock"), stock);
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Random Deal Algorithm"), 2);
}

// A shortcut is refused when its control is: no new game while the table is
// dealt, nothing drawn while the table is locked.
TEST_F(GameKeysTest, ShortcutsAreRefusedWhenTheirControlsAre) {
    StartGame();
    // The deal is flying and the table is locked.
    game->HandleKey(Key::Draw);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Codes("Waste").empty());

    auto* newGame = Component<engine::Button>("NewGameBtn");
    ASSERT_TRUE(newGame);
    newGame->SetInteractable(false);
    auto stock = Codes("Stock");
    game->HandleKey(Key::NewGame);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Codes("Stock"), stock);
    EXPECT_EQ(engine::Log::Count("Dealing Wiht Random Deal Algorithm"), 1);
}

}  // namespace
