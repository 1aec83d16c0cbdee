/*
 * Runs the panels, the dimming overlay and the top bar together in a scene wired like the game's,
 * to see how they act on one another. Showing a panel darkens the overlay, which blocks input, and
 * going back lightens it again. The manager shows or hides the bar from a stored setting, and the
 * overlay's top edge follows the bar. A test stores its settings, calls Build, and then steps
 * frames, since the panels hide on the first frame and the overlay's edge moves during a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Messages.h"
#include "motion/AnimationQueueController.h"
#include "motion/TweenAnimator.h"
#include "platform/Canvas.h"
#include "platform/GroupFader.h"
#include "platform/Log.h"
#include "platform/MemoryPrefs.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "screen/BehaviourSettings.h"
#include "screen/DimScreen.h"
#include "screen/IHUD.h"
#include "screen/UIManager.h"
#include "support/MessageCounter.h"
#include "support/SceneFixture.h"

using engine::GroupFader;
using engine::Node;
using klondike::DimScreen;
using klondike::IHUD;
using klondike::UIManager;

namespace {

// The UI root with the manager, the game canvas with the dimmer and three
// panels, and the top bar on its own canvas, built detached and added in
// one go as the game scene is.
class PanelsAndDimmingTest : public SceneFixture {
protected:
    // The length of a fade in seconds: 0.25 s is 15 frames at 60 Hz, which the step counts below
    // rely on.
    static constexpr float kSpeed = 0.25f;

    PanelsAndDimmingTest() {
        // The preferences are in place before anything is built, because the manager reads the
        // stored switch as it is created. The destructor takes the pointer back, as prefs dies
        // with the fixture.
        engine::Prefs::SetCurrent(&prefs);
        engine::Screen::SetSize(1080, 1920);
        root->CreateChild("Animator")->AddComponent<klondike::TweenAnimator>();
        Step();
    }
    ~PanelsAndDimmingTest() override { engine::Prefs::SetCurrent(nullptr); }

    // Kept out of the constructor so that a test can store preferences first. The width sets the
    // bar's scale: on the 1080-wide screen, a reference of 540 gives factor 2 while the game
    // canvas stays at 1.
    void Build(float topCanvasReferenceWidth = 1080) {
        auto ui = std::make_unique<Node>("UI");
        manager = ui->AddComponent<UIManager>();
        queue = ui->AddComponent<klondike::AnimationQueueController>();
        Node* game = ui->CreateChild("GameCanvas");
        game->SetTag("GameCanvas");
        game->AddComponent<engine::Canvas>();
        game->AddComponent<klondike::BehaviourSettings>();
        receiver = game->CreateChild("Table")->AddComponent<MessageCounter>(klondike::Messages::ResetState);
        Node* dimNode = game->CreateChild("DimScreen");
        dimNode->StretchToParent();
        dimNode->AddComponent<GroupFader>()->SetAlpha(0);
        dim = dimNode->AddComponent<DimScreen>();
        dim->speed = kSpeed;
        for (auto* name : {"Options", "NoMore", "Win"}) {
            Node* panel = game->CreateChild(name);
            panel->AddComponent<IHUD>();
            // Panels start inactive, so it takes the manager to wake them when the scene is added.
            panel->SetActive(false);
        }
        option = game->FindChild("Options");
        nomore = game->FindChild("NoMore");
        manager->option = option;
        manager->nomore = nomore;

        auto top = std::make_unique<Node>("TopBar");
        top->SetTag("TopUI");
        // A reference half as wide and tall: the bar's units are twice the game's.
        top->AddComponent<engine::Canvas>()->referenceResolution = {topCanvasReferenceWidth,
                                                                    topCanvasReferenceWidth * 16 / 9};
        // The bar goes in ahead of the UI, so it can already be found by its tag when the manager
        // and the dimmer wake.
        topBar = scene.AddRoot(std::move(top));
        scene.AddRoot(std::move(ui));
    }

    // Build puts no fader on the bar; what this finds was added while the scene came up.
    GroupFader* TopFader() const { return topBar->GetComponent<GroupFader>(); }
    GroupFader* DimFader() const { return dim->node()->GetComponent<GroupFader>(); }

    engine::MemoryPrefs prefs;
    UIManager* manager = nullptr;
    klondike::AnimationQueueController* queue = nullptr;
    MessageCounter* receiver = nullptr;
    DimScreen* dim = nullptr;
    Node* option = nullptr;
    Node* nomore = nullptr;
    Node* topBar = nullptr;
};

// ---------------------------------------------------------------- top bar

TEST_F(PanelsAndDimmingTest, TheTimeAndMovesBarFollowsTheStoredSwitch) {
    Build();
    EXPECT_TRUE(manager->TimeMove);
    EXPECT_EQ(prefs.GetString("timenmove"), "true") << "a fresh install stores the default";
    ASSERT_NE(TopFader(), nullptr);
    EXPECT_EQ(TopFader()->alpha(), 1.0f);

    manager->ToggleTimeMoveOnOff();
    EXPECT_EQ(prefs.GetString("timenmove"), "false");
    EXPECT_TRUE(engine::Log::Contains("time n move Is false"));
    EXPECT_EQ(TopFader()->alpha(), 0.0f);
    // A transparent fader can still catch taps, so blocking has to go off together with the alpha.
    EXPECT_FALSE(TopFader()->blocksRaycasts);
    EXPECT_TRUE(topBar->activeSelf()) << "hidden by its fader, so it can still be found by tag";
}

TEST_F(PanelsAndDimmingTest, AHiddenBarStaysHiddenAfterARestartAndTheDimmerStillFindsIt) {
    // Stored before Build, as if an earlier run had switched the bar off.
    prefs.SetString("timenmove", "false");
    Build(540);
    EXPECT_FALSE(manager->TimeMove);
    EXPECT_EQ(TopFader()->alpha(), 0.0f);
    // The dimmer took the bar's canvas although the manager hid the bar first:
    // while the bar is hidden the overlay reaches the top edge (no bright
    // strip where the bar was), and it stops below the bar once it shows.
    dim->MakeScreenDark(0.65f);
    Step();
    EXPECT_FLOAT_EQ(dim->node()->offsetMax().y, 0.0f);
    manager->ToggleTimeMoveOnOff();
    Step();
    // The bar is 80 of its own units high; times its factor 2, divided by the game canvas's factor
    // 1, that is 160. It is negative because offsetMax counts down from the top edge.
    EXPECT_FLOAT_EQ(dim->node()->offsetMax().y, -160.0f);
}

// ---------------------------------------------------------------- dimmer

TEST_F(PanelsAndDimmingTest, TheOverlaysTopEdgeIsTheBarsHeightInGameCanvasUnits) {
    Build(540);  // top bar factor 2, game canvas factor 1
    Step();
    EXPECT_EQ(dim->node()->offsetMax().y, 0.0f) << "an idle overlay is left alone";
    // The edge is set during a frame and for an overlay in use, hence a darkening and then a step
    // before the check.
    dim->MakeScreenDark(0.5f);
    Step();
    EXPECT_FLOAT_EQ(dim->node()->offsetMax().y, -(2.0f / 1.0f * 80.0f));
    EXPECT_EQ(dim->node()->offsetMax().x, 0.0f);
}

TEST_F(PanelsAndDimmingTest, DarkBlocksInputAtOnceAndLightReleasesItWhenTheFadeEnds) {
    Build();
    Step();
    dim->MakeScreenDark(0.65f);
    // Checked before any frame has run: blocking must not wait for the fade, or a second tap could
    // reach the table beneath.
    EXPECT_TRUE(DimFader()->blocksRaycasts);
    // The 15 frames of the fade and two spare.
    Step(int(kSpeed * 60) + 2);
    EXPECT_FLOAT_EQ(dim->currentDim(), 0.65f);

    dim->MakeScreenLight(0.0f);
    // A third of the way through the 15-frame fade; the later steps bring the count to 20, past
    // its end.
    Step(5);
    EXPECT_TRUE(DimFader()->blocksRaycasts) << "still fading";
    EXPECT_GT(dim->currentDim(), 0.0f);
    Step(int(kSpeed * 60));
    EXPECT_FLOAT_EQ(dim->currentDim(), 0.0f);
    EXPECT_FALSE(DimFader()->blocksRaycasts);
}

TEST_F(PanelsAndDimmingTest, ADarkeningDuringALighteningKeepsBlocking) {
    Build();
    Step();
    dim->MakeScreenDark(0.65f);
    // Long enough for the first darkening to finish, so the two calls below start from a fully
    // dark overlay.
    Step(20);
    dim->MakeScreenLight(0.0f);  // a panel goes back ...
    dim->MakeScreenDark(0.65f);  // ... and the next one opens in the same tap
    // Outlasts both fades. If the end of the replaced lightening still took effect, it would
    // release the input here while a panel is open.
    Step(30);
    EXPECT_FLOAT_EQ(dim->currentDim(), 0.65f);
    EXPECT_TRUE(DimFader()->blocksRaycasts);
}

// ---------------------------------------------------------------- panels

TEST_F(PanelsAndDimmingTest, PanelsWakeAtCreationAndAreOutOfSightFromTheFirstFrame) {
    Build();
    ASSERT_EQ(manager->UIScreens.size(), 3u);
    // No frame has run since Build, so this sees the state creation left: awake, and not yet
    // hidden.
    for (IHUD* panel : manager->UIScreens) EXPECT_TRUE(panel->node()->activeSelf()) << "activated at creation";
    Step();
    for (IHUD* panel : manager->UIScreens) EXPECT_FALSE(panel->node()->activeInHierarchy());
}

TEST_F(PanelsAndDimmingTest, ShowDimsAndShowsAndBackLightsAndHides) {
    Build();
    Step();
    IHUD* panel = option->GetComponent<IHUD>();
    panel->OnShow();
    EXPECT_TRUE(option->activeInHierarchy());
    // The panel itself appears and disappears at once; the dimming takes its 15 frames, so these
    // steps wait for the overlay.
    Step(30);
    EXPECT_FLOAT_EQ(dim->currentDim(), 0.65f);
    panel->OnBack();
    EXPECT_FALSE(option->activeInHierarchy());
    Step(30);
    EXPECT_FLOAT_EQ(dim->currentDim(), 0.0f);
}

TEST_F(PanelsAndDimmingTest, APanelShownBeforeTheFirstFrameStaysShown) {
    Build();
    // The request falls between creation and the first frame, which would otherwise hide the
    // panel. An explicit show wins, while Options, which got none, is hidden as usual.
    nomore->GetComponent<IHUD>()->SetActive(true);
    Step();
    EXPECT_TRUE(nomore->activeInHierarchy());
    EXPECT_FALSE(option->activeInHierarchy());
}

TEST_F(PanelsAndDimmingTest, ClosingAPopupReopensThePanelNamedByThePopupId) {
    Build();
    Step();
    struct Case {
        int id;
        bool optionShown, nomoreShown;
    };
    for (Case c : {Case{0, false, false}, Case{3, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        // Both panels are closed on each pass, so one reopened for an earlier id cannot count for
        // this one. Ids 0 and 3 reopen neither.
        option->SetActive(false);
        nomore->SetActive(false);
        manager->setPopupID(c.id);
        manager->OnClosePopup();
        EXPECT_EQ(option->activeSelf(), c.optionShown) << "popupId " << c.id;
        EXPECT_EQ(nomore->activeSelf(), c.nomoreShown) << "popupId " << c.id;
    }
}

TEST_F(PanelsAndDimmingTest, ResetGameStateReachesEveryReceiverAndThenEmptiesTheQueue) {
    Build();
    Step();
    // A status in progress and a waiting action give the reset both things to clear; an idle,
    // empty queue would pass without it.
    queue->SetAnimationStatus(klondike::AnimationStatus::inProgress);
    queue->AddActionToQueue("GetCard", [] {});
    manager->ResetGameState();
    EXPECT_EQ(receiver->count, 1);
    EXPECT_TRUE(queue->IsIdle());
    EXPECT_TRUE(queue->actionQueue.empty());
}

}  // namespace
