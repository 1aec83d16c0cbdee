#include <gtest/gtest.h>

#include <vector>

#include "platform/Image.h"
#include "platform/Log.h"
#include "screen/Settings.h"
#include "support/SceneFixture.h"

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
