#include "support/GameFixture.h"

#include "assist/Autocomplete.h"
#include "e2e/decks.h"
#include "themes/CoinManager.h"
#include <functional>

#include "platform/Button.h"
#include "ads/HouseAdPanel.h"
#include "undo/SaveManager.h"

namespace {

using Key = klondike::Game::Key;

class GameKeysTest : public GameFixture {
public:
    // For the case tables' set-up functions.
    bool PressForTest(const std::string& name) { return Press(name); }
    void StepForTest(int frames) { Step(frames); }
    template <class T>
    T* ComponentForTest(const std::string& node) const {
        return Component<T>(node);
    }
};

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

namespace {

// A key acts only where a finger could press its control: behind a pop-up
// or an advert it does nothing, and the pop-up stays.
struct Covered {
    const char* name;
    std::function<void(GameKeysTest&)> cover;
    Key key;
    const char* stillShown;  // the pop-up or advert that must stay
};

void OpenOptions(GameKeysTest& t) {
    ASSERT_TRUE(t.PressForTest("OptionsBtn"));
    t.StepForTest(30);
}

void ShowAdvert(GameKeysTest& t) {
    auto* advert = t.ComponentForTest<engine::HouseAdPanel>("HouseAdInterstitial");
    ASSERT_TRUE(advert);
    ASSERT_TRUE(advert->Present(engine::AdCreative{"Other game", nullptr, ""}, {}));
    t.StepForTest(30);
}

void OpenShopUnderAdvert(GameKeysTest& t) {
    ASSERT_TRUE(t.PressForTest("ShopBtn"));
    t.StepForTest(30);
    ShowAdvert(t);
}

}  // namespace

TEST_F(GameKeysTest, KeysDoNothingBehindPopUpsAndAdverts) {
    const Covered cases[] = {
        {"N behind the options panel", OpenOptions, Key::NewGame, "OptionsPanel"},
        {"H behind the options panel", OpenOptions, Key::Hint, "OptionsPanel"},
        {"Space behind the options panel", OpenOptions, Key::Draw, "OptionsPanel"},
        {"N behind an advert", ShowAdvert, Key::NewGame, "HouseAdInterstitial"},
        {"Ctrl+Z behind an advert", ShowAdvert, Key::Undo, "HouseAdInterstitial"},
        {"Escape on the shop under an advert", OpenShopUnderAdvert, Key::Close, "ShopPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        ASSERT_TRUE(Settle());
        game->HandleKey(Key::Draw);  // something to undo
        ASSERT_TRUE(Settle());
        auto table = Probe().PilesJson();
        int moves = Stats()->moves();
        c.cover(*this);
        game->HandleKey(c.key);
        Step(40);
        EXPECT_EQ(Probe().PilesJson(), table);
        EXPECT_EQ(Stats()->moves(), moves);
        EXPECT_EQ(engine::Log::Count("Dealing Wiht Random Deal Algorithm"), 1);
        EXPECT_FALSE(Board()->IsBoardLocked()) << "a hint or a deal started";
        engine::Node* shown = game->scene().Find(c.stillShown);
        EXPECT_TRUE(shown && klondike::TableProbe::IsShown(*shown));
        game.reset();
        engine::Log::Clear();
    }
}

// The bottom panel's buttons slide off the screen when it shuts; their keys
// still work while nothing covers the panel's arrow, as a finger opens it.
TEST_F(GameKeysTest, KeysWorkWhileTheBottomPanelIsShut) {
    StartGame();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Press("SettingsArrow"));
    Step(20);
    ASSERT_LT(klondike::TableProbe::SceneRect(*game->scene().Find("UndoBtn")).Center().y, 0.0f);
    game->HandleKey(Key::Draw);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Codes("Waste").size(), 1u);
    game->HandleKey(Key::Undo);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Codes("Waste").empty());
}

// After a win the pop-up covers the table and the undo button: Ctrl+Z must
// not take the last card back (the reward could then be collected again).
TEST_F(GameKeysTest, UndoBehindTheWinPopUpIsRefusedAndTheRewardIsPaidOnce) {
    StartGame(e2e::decks::Sorted());
    ASSERT_TRUE(Settle());
    for (auto& code : e2e::decks::SortedTableauTaps()) {
        Tap(code);
        ASSERT_TRUE(Settle()) << code;
    }
    for (auto& code : e2e::decks::SortedDraws()) {
        Tap("Stock");
        ASSERT_TRUE(Settle());
        Tap(code);
        ASSERT_TRUE(Settle()) << code;
    }
    for (const char* king : {"KC", "KD", "KH", "KS"}) {
        Tap(king);
        ASSERT_TRUE(Settle()) << king;
    }
    Step(120);
    ASSERT_TRUE(klondike::TableProbe::IsShown(*game->scene().Find("FinishPopup")));
    int coins = klondike::CoinManager::Coins();
    TapObject("CollectBtn");
    Step(60);
    ASSERT_EQ(klondike::CoinManager::Coins(), coins + 50);
    for (int i = 0; i < 3; ++i) {
        game->HandleKey(Key::Undo);
        ASSERT_TRUE(Settle());
        engine::Node* collect = game->scene().Find("CollectBtn");
        if (collect && klondike::TableProbe::IsShown(*collect)) TapObject("CollectBtn");
        Step(60);
    }
    size_t onFoundations = 0;
    for (int f = 1; f <= 4; ++f) onFoundations += Codes("Foundation" + std::to_string(f)).size();
    EXPECT_EQ(onFoundations, 52u);
    EXPECT_EQ(klondike::CoinManager::Coins(), coins + 50);
    // Escape still closes the pop-up itself: it is the top-most.
    game->HandleKey(Key::Close);
    Step(60);
    engine::Node* popup = game->scene().Find("FinishPopup");
    EXPECT_FALSE(popup && klondike::TableProbe::IsShown(*popup));
}
