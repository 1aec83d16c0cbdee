#include "support/GameFixture.h"

#include <set>

#include "app/GameScene.h"
#include "app/TableProbe.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/LayoutElement.h"
#include "platform/Resources.h"
#include "platform/Toggle.h"
#include "screen/ClickableBehaviour.h"

namespace {

class GameSceneTest : public GameFixture {
protected:
    // Every node of the scene with that name, whatever its activation.
    std::vector<engine::Node*> Named(const std::string& name) {
        std::vector<engine::Node*> found;
        game->scene().Walk([&](engine::Node& n) {
            if (n.name() == name) found.push_back(&n);
        }, true);
        return found;
    }
    int DrawIndex(const engine::Node* n) {
        auto all = engine::Canvas::GraphicsInDrawOrder(game->scene());
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->node()->IsChildOf(n)) return int(i);
        return -1;
    }
};

// The names and tags other parts of the game look up are there, once.
TEST_F(GameSceneTest, TheSceneContractsNamesAndTagsAreThereOnce) {
    StartGame();
    ASSERT_TRUE(Settle());
    for (const char* tag : {"UndoHolder", "GameCanvas", "Tableau", "TopGrid", "TopUI", "Colorable"})
        EXPECT_EQ(game->scene().FindGameObjectsWithTag(tag).size(), 1u) << tag;
    for (const char* name : {"Graphics", "ResetStock", "Waste", "Stock", "NewGameBtn", "ReplayBtn", "UndoBtn", "HintBtn",
                             "OptionsBtn", "ShopBtn", "ExitBtn", "SettingsArrow", "ContinueBtn", "CollectBtn",
                             "CloseOptionsBtn", "AutocompleteBtn", "Draw3Toggle", "StandardScoreToggle",
                             "VegasScoreToggle", "TapToMoveToggle", "WinningDealToggle", "SoundToggle",
                             "TimeMoveToggle", "CardsPool"})
        EXPECT_EQ(Named(name).size(), 1u) << name;
    for (const char* popup : klondike::GameScene::kPopupNames) {
        std::string name = popup;
        if (name == "ShopPanel" || name == "BuyItemPopup") continue;  // no shop in this build
        EXPECT_EQ(Named(name).size(), 1u) << name;
    }
    // The stock's picture and turn-over icon sit beside it.
    engine::Node* stock = Pile("Stock");
    EXPECT_EQ(stock->parent()->FindChild("Graphics"), Named("Graphics")[0]);
}

// The piles' names sort into play order, so the table finds them in it.
TEST_F(GameSceneTest, PilesSortIntoPlayOrderAndTheCardLayerLiesAboveTheHintDimmer) {
    StartGame();
    ASSERT_TRUE(Settle());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Board()->tableaus[i], TableauAt(i)) << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Board()->foundations[i], FoundationAt(i)) << i;
    // Lifted cards show over the dimmed table; pop-ups over everything of the table.
    engine::Node* dim = Named("HintDimScreen")[0];
    engine::Node* lifted = game->scene().FindWithTag("UndoHolder");
    engine::Node* card = Card("AC")->node();
    card->SetParent(lifted, true);
    EXPECT_GT(DrawIndex(lifted), DrawIndex(dim));
    EXPECT_GT(DrawIndex(Named("DimScreen")[0]), DrawIndex(lifted));
}

// Where the open settings panel and a long column meet (16:9 landscape has no
// room for both), the panel the player opened lies over the cards, and a
// press there reaches its button; cards being dragged and the dimmer of the
// pop-ups still lie over the panel.
TEST_F(GameSceneTest, TheSettingsPanelDrawsOverThePilesAndUnderTheLiftedCards) {
    StartGame();
    ASSERT_TRUE(Settle());
    engine::Node* panel = Named("SettingsPanel")[0];
    const int panelIndex = DrawIndex(panel);
    ASSERT_GE(panelIndex, 0);
    EXPECT_GT(panelIndex, DrawIndex(Named("Table")[0]));
    EXPECT_GT(panelIndex, DrawIndex(Card("AC")->node()));
    engine::Node* lifted = game->scene().FindWithTag("UndoHolder");
    Card("AC")->node()->SetParent(lifted, true);
    EXPECT_LT(panelIndex, DrawIndex(lifted));
    EXPECT_LT(panelIndex, DrawIndex(Named("DimScreen")[0]));

    // A column's top card pushed down under the open panel's New button leaves the press to it.
    engine::Node* column = TableauAt(1)->node();
    ASSERT_GT(column->childCount(), 0u);
    engine::Node* top = column->GetChild(int(column->childCount()) - 1);
    engine::Node* button = Named("NewGameBtn")[0];
    glm::vec2 centre = klondike::TableProbe::SceneRect(*button).Center();
    top->SetPosition({centre.x, centre.y, top->position().z});
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    engine::Node* hit = engine::EventSystem::current()->Raycast(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == button || hit->IsChildOf(button)) << "hit " << hit->name();
}

TEST_F(GameSceneTest, EveryControlClicksAndTheDropHelperIsACardSizedTaggedTarget) {
    StartGame();
    int controls = 0;
    game->scene().Walk([&](engine::Node& n) {
        if (!n.GetComponent<engine::Button>() && !n.GetComponent<engine::Toggle>()) return;
        ++controls;
        EXPECT_TRUE(n.GetComponent<klondike::ClickableBehaviour>()) << n.name();
    }, true);
    EXPECT_GE(controls, 20);

    auto helper = engine::Resources::Template("RaycastHelper");
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->tag(), "RaycastHelper");
    EXPECT_NEAR(helper->size().x, 127.7778f, 0.001f);
    EXPECT_NEAR(helper->size().y, 180.0f, 0.001f);
    auto* image = helper->GetComponent<engine::Image>();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->raycastTarget);
    // It must not take a slot in its pile's layout, nor answer drops itself.
    ASSERT_TRUE(helper->GetComponent<engine::LayoutElement>());
    EXPECT_TRUE(helper->GetComponent<engine::LayoutElement>()->ignoreLayout());
    for (auto& c : helper->components()) EXPECT_FALSE(dynamic_cast<engine::IDropHandler*>(c.get()));
}

// The switches show the state in force when the options open, whatever set it.
TEST_F(GameSceneTest, TheOptionsSwitchesShowTheStoredState) {
    WritePrefs({{"isclickon", "false"}, {"isWinningDeal", "true"}, {"sound", 1}, {"timenmove", "false"}});
    StartGame();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Press("OptionsBtn"));
    Step();
    auto on = [&](const char* name) { return Component<engine::Toggle>(name)->isOn(); };
    EXPECT_FALSE(on("TapToMoveToggle"));
    EXPECT_TRUE(on("WinningDealToggle"));
    EXPECT_TRUE(on("SoundToggle"));
    EXPECT_FALSE(on("TimeMoveToggle"));
    EXPECT_TRUE(on("StandardScoreToggle"));
    EXPECT_FALSE(on("VegasScoreToggle"));
    EXPECT_FALSE(on("Draw3Toggle"));
    // A switch flips its setting once per tap, and the group keeps one scoring mode.
    ASSERT_TRUE(Press("TapToMoveToggle"));
    EXPECT_TRUE(klondike::BoardManager::IsClickOn);
    ASSERT_TRUE(Press("VegasScoreToggle"));
    EXPECT_EQ(Stats()->scoreType, klondike::ScoreType::vegas);
    EXPECT_FALSE(on("StandardScoreToggle"));
}

}  // namespace
