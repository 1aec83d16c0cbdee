#include "support/GameFixture.h"

namespace {

class GameSceneTest : public GameFixture {};

TEST_F(GameSceneTest, DealsIntoTheNamedPiles) {
    StartGame();
    ASSERT_TRUE(Settle());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Codes("Tableau" + std::to_string(i + 1)).size(), size_t(i + 1));
    EXPECT_EQ(Codes("Stock").size(), 24u);
}

}  // namespace
