/*
 * Checks how the coin balance and the theme choices are kept in the preference store. A test runs
 * against its own in-memory store, made current before a CoinManager exists, so what the static
 * accessors write can be read back by raw key. StartGame stands for launching the game: calling it
 * twice in one test replaces the manager while the store survives, which is how a second launch is
 * told from the first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/MemoryPrefs.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"
#include "themes/CoinManager.h"
#include "themes/UserPrefs.h"

using klondike::CoinManager;
using klondike::UserPrefs;

// A fresh in-memory store for every test; each "start" builds a new CoinManager.
class CoinManagerTest : public SceneFixture {
protected:
    void SetUp() override { engine::Prefs::SetCurrent(&prefs); }
    // The base fixture is torn down while the store is still current. The pointer is cleared last,
    // because prefs dies with this object.
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Prefs::SetCurrent(nullptr);
    }

    CoinManager* StartGame(bool deleteAll = false) {
        if (CoinManager::instance) scene.Destroy(CoinManager::instance->node());
        scene.FlushDestroyed();
        auto built = std::make_unique<engine::Node>("Coins");
        auto* coins = built->AddComponent<CoinManager>();
        // Tests read the label as soon as this returns, with no frame step, so the label and the
        // erase flag must be set before the node joins the tree.
        coins->coinText = built->CreateChild("Label")->AddComponent<engine::Text>();
        coins->DeleteAllKey = deleteAll;
        root->AddChild(std::move(built));
        return coins;
    }

    engine::MemoryPrefs prefs;
};

TEST_F(CoinManagerTest, FirstStartGrantsTheInitialBalanceOnce) {
    CoinManager* coins = StartGame();
    EXPECT_EQ(CoinManager::instance, coins);
    EXPECT_EQ(CoinManager::Coins(), 15000000);
    EXPECT_EQ(coins->coinText->text(), "15000000");
    EXPECT_EQ(prefs.GetInt("first"), 1);
    EXPECT_EQ(prefs.GetInt("coin"), 15000000);

    CoinManager::SetCoins(120);
    coins = StartGame();
    EXPECT_EQ(CoinManager::Coins(), 120) << "a second start grants nothing";
    EXPECT_EQ(coins->coinText->text(), "120");
}

TEST_F(CoinManagerTest, BalanceNeverGoesBelowZero) {
    CoinManager* coins = StartGame();
    for (int value : {-10, 0}) {
        CoinManager::SetCoins(value);
        EXPECT_EQ(CoinManager::Coins(), 0) << value;
        // The default of -1 tells a stored 0 from a missing key: -10 has to be written as 0, not
        // dropped.
        EXPECT_EQ(prefs.GetInt("coin", -1), 0) << value;
        EXPECT_EQ(coins->coinText->text(), "0") << value;
    }
    CoinManager::SetCoins(CoinManager::Coins() + 30);
    EXPECT_EQ(coins->coinText->text(), "30");
}

TEST_F(CoinManagerTest, EraseAllMakesEveryStartAFirstStart) {
    StartGame();
    CoinManager::SetCoins(7);
    // A key that has nothing to do with coins, to show that the whole store is erased.
    prefs.SetString("isclickon", "false");
    StartGame(/*deleteAll=*/true);
    EXPECT_EQ(CoinManager::Coins(), 15000000);
    EXPECT_FALSE(prefs.HasKey("isclickon"));
}

TEST_F(CoinManagerTest, BalanceIsReadableWithoutAnInstance) {
    prefs.SetInt("coin", 44);
    EXPECT_EQ(CoinManager::instance, nullptr);
    EXPECT_EQ(CoinManager::Coins(), 44);
    CoinManager::SetCoins(45);  // no label to refresh: must not crash
    EXPECT_EQ(prefs.GetInt("coin"), 45);
}

TEST_F(CoinManagerTest, ThemeChoicesUseTheirOwnKeysAndDefaultToZero) {
    EXPECT_EQ(UserPrefs::CardFace(), 0);
    EXPECT_EQ(UserPrefs::CardBack(), 0);
    EXPECT_EQ(UserPrefs::Background(), 0);
    UserPrefs::SetCardFace(3);
    UserPrefs::SetCardBack(2);
    UserPrefs::SetBackground(5);
    EXPECT_EQ(prefs.GetInt("card_Face"), 3);
    EXPECT_EQ(prefs.GetInt("card_Back"), 2);
    EXPECT_EQ(prefs.GetInt("bg"), 5);
    EXPECT_EQ(UserPrefs::CardFace(), 3);
    EXPECT_EQ(UserPrefs::CardBack(), 2);
    EXPECT_EQ(UserPrefs::Background(), 5);
    // The bought-item lists are other keys and stay untouched.
    EXPECT_FALSE(prefs.HasKey("CardFace"));
}
