#include <gtest/gtest.h>

#include <vector>

#include "platform/Image.h"
#include "platform/Log.h"
#include "screen/Settings.h"
#include "support/SceneFixture.h"
#include "support/UiSceneFixture.h"

using engine::Node;
using klondike::Settings;

namespace {

class SettingsPanelTest : public SceneFixture {
protected:
    SettingsPanelTest() {
        panel = root->CreateChild("BottomPanel");
        panel->SetSizeDelta({0, 275});
        arrow = root->CreateChild("Arrow")->AddComponent<engine::Image>();
        shut = std::make_shared<engine::Sprite>();
        open = std::make_shared<engine::Sprite>();
        settings = root->CreateChild("Settings")->AddComponent<Settings>();
        settings->BottomPanel = panel;
        settings->arrowImage = arrow;
        settings->arrowSprite = {shut, open};
    }

    float Height() const { return panel->sizeDelta().y; }

    // The heights of the coming frames until the height stops changing.
    std::vector<float> SlideHeights() {
        std::vector<float> heights{Height()};
        for (int i = 0; i < 30; ++i) {
            Step();
            if (Height() == heights.back()) break;
            heights.push_back(Height());
        }
        return heights;
    }

    // Steps until the panel starts moving; the number of frames it took.
    int StepUntilMoving(int limit) {
        float start = Height();
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (Height() != start) return i;
        }
        return -1;
    }

    Node* panel = nullptr;
    engine::Image* arrow = nullptr;
    std::shared_ptr<engine::Sprite> shut, open;
    Settings* settings = nullptr;
};

const std::vector<float> kHideHeights{250, 225, 200, 175, 150, 125, 100, 75, 50};
const std::vector<float> kShowHeights{77, 102, 127, 152, 177, 202, 227, 252, 277};

TEST_F(SettingsPanelTest, ThePanelStartsOpenAndShutsByItselfAfterFiveSecondsOneStepAFrame) {
    EXPECT_EQ(Settings::instance, settings);
    Step();
    EXPECT_EQ(arrow->sprite, open);
    EXPECT_TRUE(settings->isVisible);
    // 5 s at 60 frames a second, counted from the first frame.
    int frames = StepUntilMoving(400);
    EXPECT_NEAR(frames, 300, 1);
    EXPECT_FALSE(settings->isVisible);
    EXPECT_TRUE(engine::Log::Contains("HidePanel"));
    EXPECT_EQ(SlideHeights(), kHideHeights);
    EXPECT_EQ(arrow->sprite, shut);
}

TEST_F(SettingsPanelTest, OpeningSlidesUpFromTheShutHeightAndReArmsTheAutoHide) {
    Step();
    settings->TogglePanel();  // hide now
    EXPECT_EQ(SlideHeights(), kHideHeights);
    settings->TogglePanel();  // show
    EXPECT_TRUE(settings->isVisible);
    EXPECT_EQ(SlideHeights(), kShowHeights);
    EXPECT_EQ(arrow->sprite, open);
    int frames = StepUntilMoving(400);
    // Opened on the 8th frame after the tap; SlideHeights stepped one more.
    EXPECT_NEAR(frames, 299, 1) << "shuts 5 s after it finished opening";
    EXPECT_EQ(SlideHeights(), kHideHeights);
}

TEST_F(SettingsPanelTest, ATapDuringASlideReversesItFromTheFarEnd) {
    Step();
    settings->TogglePanel();
    Step(3);  // 250, 225, 200, 175
    ASSERT_EQ(Height(), 175.0f);
    settings->TogglePanel();  // a show restarts at 52, not where the hide stopped
    EXPECT_EQ(SlideHeights(), kShowHeights);

    Step();
    settings->TogglePanel();
    Step(2);
    settings->TogglePanel();  // and back: the hide starts again at 275
    settings->TogglePanel();
    EXPECT_EQ(SlideHeights(), kHideHeights);
}

TEST_F(SettingsPanelTest, ATapBeforeTheAutoHideCancelsIt) {
    Step();
    Step(100);
    settings->TogglePanel();
    SlideHeights();
    settings->TogglePanel();
    SlideHeights();
    // The first auto-hide (due at 5 s) must not fire in the middle of the new open period.
    int frames = StepUntilMoving(400);
    EXPECT_GT(frames, 250);
}

}  // namespace

// The same panel with the pointer about: a real event system and a panel
// image the pointer can rest on.
class SettingsPanelPointerTest : public UiSceneFixture {
protected:
    SettingsPanelPointerTest() {
        panel = AddBox(root, "BottomPanel", {1080, 275}, {540, 137});
        AddBox(panel, "ExitBtn", {120, 120}, {900, 137});
        settings = root->CreateChild("Settings")->AddComponent<Settings>();
        settings->BottomPanel = panel;
    }
    void Mouse(engine::PointerEvent::Kind kind, glm::vec2 at) { engine::Input::Push({kind, at, 0, true}); }
    // Steps whole seconds at 60 frames a second.
    void Seconds(float s) { Step(int(s * 60 + 0.5f)); }

    Node* panel = nullptr;
    Settings* settings = nullptr;
};

TEST_F(SettingsPanelPointerTest, TheAutoHideWaitsWhileThePointerRestsOnThePanelOrAFingerIsDown) {
    using Kind = engine::PointerEvent::Kind;
    struct Case {
        const char* name;
        std::function<void()> hold, leave;
    };
    const glm::vec2 onExit{900, 137}, table{540, 1200};
    const Case cases[] = {
        {"mouse resting on a button of the panel", [&] { Mouse(Kind::Move, onExit); },
         [&] { Mouse(Kind::Move, table); }},
        {"finger held on the table", [&] { pointer.Press(table); }, [&] { pointer.Release(table); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step();
        ASSERT_TRUE(settings->isVisible);
        c.hold();
        Seconds(12);
        EXPECT_TRUE(settings->isVisible) << "hid from under the pointer";
        c.leave();
        Seconds(4.5f);
        EXPECT_TRUE(settings->isVisible) << "the full delay again once left alone";
        Seconds(1.0f);
        EXPECT_FALSE(settings->isVisible) << "the auto-hide still works";
        settings->TogglePanel();
        Seconds(0.5f);
    }
}
