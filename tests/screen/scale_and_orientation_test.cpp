/*
 * Checks how the game scene is laid out as the screen changes size or is turned. The switcher
 * polls the screen each frame, picks the portrait or landscape arrangement, moves the tableau and
 * the top grid, and tells the cards to stop their animations. An accepted turn starts a one-second
 * cooldown during which another turn has to wait, so most tests step past it before turning again.
 * The screen size is set before Build, whose closing step chooses the first arrangement.
 */
#include <gtest/gtest.h>

#include <array>

#include "assist/HintManager.h"
#include "common/Constants.h"
#include "common/Messages.h"
#include "motion/TweenAnimator.h"
#include "platform/Canvas.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/VerticalLayoutGroup.h"
#include "screen/BehaviourSettings.h"
#include "screen/CanvasScaleFactorConverter.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "support/MessageCounter.h"
#include "support/SceneFixture.h"

using engine::Node;
using engine::Screen;
using klondike::BehaviourSettings;
using klondike::CanvasScaleFactorConverter;
using klondike::HintManager;
using klondike::ScreenOrientationSwitcher;
using Orientation = engine::Screen::Orientation;

namespace {

// The pieces of the game scene the layout code works on: a game canvas with
// BehaviourSettings, the tableau with seven columns and the top grid, under a
// UI root that carries the switcher (and the hint manager it silences).
class ScaleAndOrientationTest : public SceneFixture {
protected:
    // A start that is not zero shows that the landscape shift is relative, 12 - 100 = -88, and
    // that portrait brings back the original 12.
    static constexpr float kTableauX = 12.0f;

    ScaleAndOrientationTest() {
        // Screen size, orientation and the portrait flag are static and outlive a scene, so each
        // test sets them here and the destructor puts values back for whatever runs next.
        Screen::SetSize(1080, 1920);
        Screen::SetOrientation(Orientation::AutoRotation);
        ScreenOrientationSwitcher::isPortrait = true;
        root->CreateChild("Animator")->AddComponent<klondike::TweenAnimator>();
    }
    ~ScaleAndOrientationTest() override {
        Screen::SetSize(540, 960);
        Screen::SetOrientation(Orientation::AutoRotation);
        ScreenOrientationSwitcher::isPortrait = true;
    }

    void Build() {
        Node* canvasNode = root->CreateChild("GameCanvas");
        canvasNode->SetTag("GameCanvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
        canvasNode->AddComponent<BehaviourSettings>();
        Node* table = canvasNode->CreateChild("Table");
        hints = table->AddComponent<HintManager>();
        tableau = table->CreateChild("Tableau");
        tableau->SetTag("Tableau");
        // The heights given here and to the top grid differ from those in the expected layouts, so
        // an arrangement that was never applied shows up.
        tableau->SetAnchoredPosition({kTableauX, -300});
        for (int i = 0; i < 7; ++i) {
            Node* column = tableau->CreateChild("Tableau" + std::to_string(i + 1));
            columns[i] = column->AddComponent<engine::VerticalLayoutGroup>();
            // One counter in each column and one in the top grid: eight receivers in all.
            column->CreateChild("Card")->AddComponent<MessageCounter>(klondike::Messages::StopCardAnim);
        }
        topGrid = table->CreateChild("TopGrid");
        topGrid->SetTag("TopGrid");
        topGrid->SetSizeDelta({1000, 200});
        topGrid->SetAnchoredPosition({5, -50});
        grid = topGrid->AddComponent<engine::GridLayoutGroup>();
        card = topGrid->CreateChild("Card")->AddComponent<MessageCounter>(klondike::Messages::StopCardAnim);
        // Added last, once the canvas, the tableau and the top grid that it arranges are in the
        // tree.
        switcher = root->AddComponent<ScreenOrientationSwitcher>();
        Step();  // Start chooses the first arrangement
    }

    void ExpectPortraitLayout() {
        EXPECT_TRUE(ScreenOrientationSwitcher::IsPortrait());
        EXPECT_EQ(tableau->anchoredPosition(), glm::vec2(kTableauX, -340));
        // Negative spacing makes the cards overlap. The value is the visible strip less 180:
        // 52.2222 - 180 here, and 41 - 180 = -139 in landscape, matching the card offset test
        // below.
        for (auto* column : columns) EXPECT_FLOAT_EQ(column->spacing(), -127.7778f);
        EXPECT_EQ(topGrid->anchoredPosition().y, -100.0f);
        EXPECT_EQ(grid->padding(), (engine::Padding{0, 0, 0, 0}));
        EXPECT_EQ(grid->spacing(), glm::vec2(20, 0));
        EXPECT_EQ(grid->startAxis(), engine::GridLayoutGroup::Axis::Horizontal);
        EXPECT_EQ(grid->childAlignment(), engine::ChildAlignment::UpperCenter);
    }

    // The second column of the top grid stands at the canvas's right edge.
    void ExpectLandscapeLayout(float landscapeWidth, float scale) {
        // Screen pixels divided by the scale give canvas units: 960 / 0.5 = 1920.
        EXPECT_NEAR(canvas->node()->size().x, landscapeWidth / scale, 1e-2f);
        EXPECT_FALSE(ScreenOrientationSwitcher::IsPortrait());
        EXPECT_EQ(tableau->anchoredPosition(), glm::vec2(kTableauX - 100, -100));
        for (auto* column : columns) EXPECT_FLOAT_EQ(column->spacing(), -139.0f);
        EXPECT_EQ(topGrid->size(), glm::vec2(1000, 900)) << "width kept, height 900";
        EXPECT_EQ(topGrid->anchoredPosition(), glm::vec2(5, -100));
        EXPECT_EQ(grid->padding(), (engine::Padding{30, 0, 0, 0}));
        // For a canvas 1920 units wide this is 1920 - 170 - 255.5556 = 1494.4444. The gap grows
        // with the width, so a resize that leaves the old spacing in place fails here.
        EXPECT_NEAR(grid->spacing().x, landscapeWidth / scale - 170 - 255.5556f, 1e-3f);
        EXPECT_EQ(grid->spacing().y, 20.0f);
        EXPECT_EQ(grid->startAxis(), engine::GridLayoutGroup::Axis::Vertical);
        EXPECT_EQ(grid->childAlignment(), engine::ChildAlignment::UpperLeft);
    }

    // Steps until just before and just after the 1 s cooldown from now.
    void StepThroughCooldown() { Step(61); }

    // Observers: the scene owns the nodes, so these dangle once a test destroys the canvas or the
    // root.
    engine::Canvas* canvas = nullptr;
    HintManager* hints = nullptr;
    Node* tableau = nullptr;
    std::array<engine::VerticalLayoutGroup*, 7> columns{};
    Node* topGrid = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    MessageCounter* card = nullptr;
    ScreenOrientationSwitcher* switcher = nullptr;
};

// ---------------------------------------------------------------- scale and card offset

TEST_F(ScaleAndOrientationTest, CardOffsetIsTheVisibleStripOfACoveredCardInEachOrientation) {
    Screen::SetSize(540, 960);  // scale factor 0.5
    Build();
    auto* settings = BehaviourSettings::instance;
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->GetScaleFactor(), 0.5f);
    EXPECT_NEAR(settings->CalculateCardsOffset(180), 52.2222f, 1e-4f);
    EXPECT_NEAR(HintManager::CalculateCardsOffset(180), 52.2222f * 0.5f, 1e-4f) << "the hint works in scene units";
    // Setting the flag by hand, with no turn and no step, is enough: the offset is worked out from
    // it at each call. The hint's result is again half, 41 * 0.5 = 20.5.
    ScreenOrientationSwitcher::isPortrait = false;
    EXPECT_FLOAT_EQ(settings->CalculateCardsOffset(180), 41.0f);
    EXPECT_FLOAT_EQ(HintManager::CalculateCardsOffset(180), 20.5f);
}

TEST_F(ScaleAndOrientationTest, ConverterUsesTheGameCanvasAndReportsAMissingOne) {
    // No canvas exists before Build. The converter then returns 0 and logs, for dividing as well
    // as for multiplying.
    EXPECT_EQ(CanvasScaleFactorConverter::MultiplyByScaleFactor(10), 0.0f);
    EXPECT_TRUE(engine::Log::Contains("Empty canvas!"));

    Screen::SetSize(540, 960);
    Build();
    EXPECT_FLOAT_EQ(CanvasScaleFactorConverter::MultiplyByScaleFactor(10), 5.0f);
    EXPECT_FLOAT_EQ(CanvasScaleFactorConverter::DivideByScaleFactor(10), 20.0f);

    // A canvas that went away is looked up afresh, not read through a dangling cache.
    scene.Destroy(canvas->node());
    // Destruction is deferred, so a frame has to pass before the canvas is really gone.
    Step();
    // The same line was logged at the start of the test and would satisfy the check below.
    engine::Log::Clear();
    EXPECT_EQ(CanvasScaleFactorConverter::DivideByScaleFactor(10), 0.0f);
    EXPECT_TRUE(engine::Log::Contains("Empty canvas!"));
}

// ---------------------------------------------------------------- orientation

TEST_F(ScaleAndOrientationTest, APortraitStartAppliesThePortraitArrangementAndStopsTheCards) {
    Build();
    ExpectPortraitLayout();
    EXPECT_EQ(switcher->currentOrientation, Orientation::Portrait);
    EXPECT_EQ(Screen::orientation(), Orientation::Portrait) << "held during the cooldown";
    // Choosing the first arrangement counts as a switch, so later tests find one message already
    // counted.
    EXPECT_EQ(card->count, 1);
    EXPECT_TRUE(switcher->cooldown);
    StepThroughCooldown();
    EXPECT_FALSE(switcher->cooldown);
    EXPECT_EQ(Screen::orientation(), Orientation::AutoRotation);
}

TEST_F(ScaleAndOrientationTest, TurningToLandscapeAppliesTheLandscapeNumbers) {
    Screen::SetSize(540, 960);
    Build();
    StepThroughCooldown();
    // Set by hand to stand for a hint being shown when the screen turns.
    hints->isInHintMode = true;
    Screen::SetSize(960, 540);
    Step();
    // The factor is 0.5 either way up, and the canvas 1920 units wide.
    ExpectLandscapeLayout(960, 0.5f);
    EXPECT_EQ(switcher->currentOrientation, Orientation::LandscapeLeft);
    EXPECT_FALSE(hints->isInHintMode) << "an orientation change ends the hint show";
    EXPECT_EQ(card->count, 2);

    // Without this wait the turn back would be put off until the cooldown ends, and one step would
    // not be enough.
    StepThroughCooldown();
    Screen::SetSize(540, 960);
    Step();
    ExpectPortraitLayout();
    EXPECT_EQ(topGrid->size().y, 900.0f) << "the portrait switch leaves the size alone";
}

// The arrangement is computed from the size it is shown at, not the first one:
// a resize (also one that keeps the orientation, also during the cooldown)
// lays it out again, and a shape too small for it shrinks the canvas's scale.
TEST_F(ScaleAndOrientationTest, EveryResizeLaysTheArrangementOutForTheNewSize) {
    Screen::SetSize(540, 960);
    Build();
    StepThroughCooldown();
    Screen::SetSize(960, 540);
    Step();
    ExpectLandscapeLayout(960, 0.5f);
    // The scale becomes 1, so the canvas is 2560 units wide and the grid spacing 2560 - 170 -
    // 255.5556 = 2134.4444.
    Screen::SetSize(2560, 1080);  // during the cooldown: same arrangement, new width
    Step();
    ExpectLandscapeLayout(2560, 1.0f);
    // One message each from the start, the turn and this resize.
    EXPECT_EQ(card->count, 3) << "the cards' flights were aimed at the old layout";
    StepThroughCooldown();
    Screen::SetSize(1200, 960);  // 4:3 fits the landscape minimum unchanged
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), engine::Canvas::ComputeScaleFactor({1200, 960}, {1080, 1920}, 0.5f), 1e-4f);
    ExpectLandscapeLayout(1200, canvas->scaleFactor());
    // This turn is accepted one frame after the previous resize: a resize that keeps the
    // orientation starts no cooldown of its own.
    Screen::SetSize(390, 844);
    Step();
    ExpectPortraitLayout();
    EXPECT_NEAR(canvas->node()->size().x, ScreenOrientationSwitcher::kPortraitMinimum.x, 1e-2f)
        << "a tall phone keeps the 9:16 width in layout units";
}

TEST_F(ScaleAndOrientationTest, ALandscapeStartGoesStraightToLandscape) {
    // The size is set ahead of Build, so the first arrangement chosen is already landscape, with
    // no portrait pass before it.
    Screen::SetSize(1920, 1080);
    Build();
    ExpectLandscapeLayout(1920, 1.0f);
    EXPECT_EQ(Screen::orientation(), Orientation::LandscapeLeft);
}

TEST_F(ScaleAndOrientationTest, ATurnDuringTheCooldownWaitsForItsEnd) {
    Build();
    StepThroughCooldown();
    Screen::SetSize(1920, 1080);
    Step();
    ASSERT_FALSE(ScreenOrientationSwitcher::IsPortrait());
    Step(30);
    Screen::SetSize(1080, 1920);  // turned back half a second later
    // The cooldown began with the turn, 30 frames ago. Another 25 make 55, still short of 60; the
    // last 10 pass it. The screen is not resized again, so the switcher has to compare the current
    // shape itself when the cooldown ends.
    Step(25);
    EXPECT_FALSE(ScreenOrientationSwitcher::IsPortrait()) << "ignored during the cooldown";
    Step(10);
    EXPECT_TRUE(ScreenOrientationSwitcher::IsPortrait()) << "picked up on the first frame after it";
}

TEST_F(ScaleAndOrientationTest, LockingHoldsTheOrientationFromTheEndOfTheCooldownUntilReleased) {
    Build();
    switcher->SetLockOrientation(true);  // during the start-up cooldown
    Step(30);
    EXPECT_TRUE(switcher->cooldown);
    // The end of the cooldown normally gives the screen back to automatic rotation, as in the
    // portrait start test; the lock has to prevent that.
    StepThroughCooldown();
    EXPECT_EQ(Screen::orientation(), Orientation::Portrait) << "held at the current orientation";
    // The screen now has a landscape shape and no cooldown is running, so the lock alone keeps the
    // portrait arrangement.
    Screen::SetSize(1920, 1080);
    Step(5);
    EXPECT_TRUE(ScreenOrientationSwitcher::IsPortrait());

    switcher->SetLockOrientation(false);
    Step();
    // Released: automatic rotation, and the poll of the same frame switches.
    EXPECT_FALSE(ScreenOrientationSwitcher::IsPortrait());
}

TEST_F(ScaleAndOrientationTest, EveryAcceptedTurnBroadcastsStopCardAnimToEveryCard) {
    Build();
    std::vector<MessageCounter*> cards = root->GetComponentsInChildren<MessageCounter>();
    // Seven column cards and the one in the top grid.
    ASSERT_EQ(cards.size(), 8u);
    StepThroughCooldown();
    Screen::SetSize(1920, 1080);
    Step();
    // One message from the start and one from the turn.
    for (auto* c : cards) EXPECT_EQ(c->count, 2);
}

}  // namespace

namespace {

// A scene rebuilt in the same process must not find the switcher's statics as
// the last one left them.
TEST_F(ScaleAndOrientationTest, TheSwitcherLeavesItsStaticsAsAtProgramStartWhenDestroyed) {
    // Starting in landscape turns the portrait flag off, so its return to true after the
    // destruction can be seen.
    Screen::SetSize(1920, 1080);
    Build();
    ASSERT_FALSE(ScreenOrientationSwitcher::IsPortrait());
    int raised = 0;
    // These listeners capture a local by reference; left in the static lists, they would be called
    // by the next scene after the variable is gone.
    ScreenOrientationSwitcher::OnOrientationSwitchToPortrait.push_back([&raised] { ++raised; });
    ScreenOrientationSwitcher::OnOrientationSwitchToLandscape.push_back([&raised] { ++raised; });

    scene.Destroy(root);
    // Carries out the deferred destruction at once, without running a frame.
    scene.FlushDestroyed();
    EXPECT_EQ(ScreenOrientationSwitcher::instance, nullptr);
    EXPECT_TRUE(ScreenOrientationSwitcher::IsPortrait());
    EXPECT_TRUE(ScreenOrientationSwitcher::OnOrientationSwitchToPortrait.empty());
    EXPECT_TRUE(ScreenOrientationSwitcher::OnOrientationSwitchToLandscape.empty());
    // Putting the flag back to portrait is a plain reset, not a switch, so no listener is called.
    EXPECT_EQ(raised, 0);
}

}  // namespace
