#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/OffscreenRenderTarget.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Texture.h"

namespace engine {
namespace {

// A striped texture, so that a card drawn a pixel off or from the wrong
// scaled copy shows in the comparison.
std::shared_ptr<Texture> Stripes(int w, int h, uint8_t shade) {
    ImageData image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t((x * 37) ^ shade), p[1] = uint8_t(y * 11), p[2] = uint8_t(((x + y) % 7) * 30);
            p[3] = uint8_t(x < 2 || y < 2 ? 128 : 255);  // soft edges blend with what lies below
        }
    return Texture::FromImage(std::move(image));
}

// A table of overlapping cards drawn smaller than their art, a label and a
// background, drawn frame after frame with partial redraw into one surface,
// and for each frame drawn whole into another: the pictures must be the same.
class PartialRedrawTest : public ::testing::Test {
protected:
    PartialRedrawTest() {
        auto canvasNode = std::make_unique<Node>("GameCanvas");
        canvasNode->AddComponent<Canvas>()->FitScreen(540, 960);
        root = scene.AddRoot(std::move(canvasNode));
        Node* bg = root->CreateChild("Background");
        bg->StretchToParent();
        bg->AddComponent<Image>()->color = {0.1f, 0.45f, 0.2f, 1};
        for (int i = 0; i < 12; ++i) {
            Node* card = root->CreateChild("Card" + std::to_string(i));
            card->SetSizeDelta({140, 196});
            card->SetAnchoredPosition({-400.0f + float(i % 6) * 150.0f, 300.0f - float(i / 6) * 90.0f});
            card->AddComponent<Image>()->SetSprite(Sprite::Whole(Stripes(256, 360, uint8_t(i * 20))));
            cards.push_back(card);
        }
        Node* label = root->CreateChild("Clock");
        label->SetSizeDelta({400, 80});
        label->SetAnchoredPosition({0, 850});
        clock = label->AddComponent<Text>();
        clock->SetText("Time: 00:00");
        clock->fontSize = 40;
        partial.renderer()->SetPartialRedraw(true);
    }

    // Draws the scene both ways and compares; the whole picture is drawn
    // twice so that it uses the scaled copies the partial one has made.
    ::testing::AssertionResult SameAsWholeRedraw(const std::string& step) {
        partial.Render(scene);
        whole.Render(scene);
        whole.Render(scene);
        ImageData a = partial.Pixels(), b = whole.Pixels();
        for (size_t i = 0; i < a.rgba.size(); ++i)
            if (a.rgba[i] != b.rgba[i]) {
                size_t pixel = i / 4;
                return ::testing::AssertionFailure() << step << ": first difference at (" << pixel % 540 << ", "
                                                     << pixel / 540 << ")";
            }
        return ::testing::AssertionSuccess();
    }

    long DamagedPixels() {
        long sum = 0;
        for (const SDL_Rect& r : partial.renderer()->damage()) sum += long(r.w) * r.h;
        return sum;
    }

    Scene scene;
    Node* root = nullptr;
    std::vector<Node*> cards;
    Text* clock = nullptr;
    OffscreenRenderTarget partial{540, 960};
    OffscreenRenderTarget whole{540, 960};
};

TEST_F(PartialRedrawTest, EveryKindOfChangeDrawsThePictureAWholeRedrawWould) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"the label changes", [&] { clock->SetText("Time: 00:01"); }},
        {"a card moves over others", [&] { cards[3]->SetAnchoredPosition({-120, 250}); }},
        {"it moves again", [&] { cards[3]->SetAnchoredPosition({-100, 230}); }},
        {"a card is raised to the top", [&] { cards[0]->SetSiblingIndex(int(root->childCount()) - 1); }},
        {"a card turns about y", [&] { cards[7]->SetLocalEulerAngles({0, 50, 0}); }},
        {"a card turns in the plane", [&] { cards[8]->SetLocalEulerAngles({0, 0, 20}); }},
        {"a card is hidden", [&] { cards[5]->SetActive(false); }},
        {"it shows again elsewhere", [&] {
             cards[5]->SetActive(true);
             cards[5]->SetAnchoredPosition({200, -300});
         }},
        {"a card is tinted", [&] { cards[9]->GetComponent<Image>()->color = {1, 0.5f, 0.5f, 0.6f}; }},
        {"a card is added", [&] {
             Node* card = root->CreateChild("Extra");
             card->SetSizeDelta({140, 196});
             card->SetAnchoredPosition({0, 0});
             card->AddComponent<Image>()->SetSprite(Sprite::Whole(Stripes(256, 360, 99)));
         }},
        {"two far apart change together", [&] {
             clock->SetText("Time: 00:02");
             cards[11]->SetAnchoredPosition({300, -700});
         }},
        {"a card leaves the screen", [&] { cards[10]->SetAnchoredPosition({900, 0}); }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(SameAsWholeRedraw(step.what));
    }
}

TEST_F(PartialRedrawTest, OnlyTheChangedAreaIsDrawn) {
    partial.Render(scene);
    EXPECT_EQ(DamagedPixels(), 540L * 960L) << "the first frame is drawn whole";

    partial.Render(scene);
    EXPECT_EQ(DamagedPixels(), 0) << "an unchanged frame draws nothing";

    clock->SetText("Time: 00:01");
    partial.Render(scene);
    // The label's own rectangle is 200 × 40 pixels; a little is allowed for rounding.
    EXPECT_GT(DamagedPixels(), 0);
    EXPECT_LT(DamagedPixels(), 210L * 50L);

    // A card (70 × 98 pixels) moved by 10 pixels: its old and new places.
    cards[2]->SetAnchoredPosition(cards[2]->anchoredPosition() + glm::vec2(20, 0));
    partial.Render(scene);
    EXPECT_GT(DamagedPixels(), 70L * 98L);
    EXPECT_LT(DamagedPixels(), 85L * 105L);
}

TEST_F(PartialRedrawTest, AnInvalidatedTargetIsDrawnWhole) {
    partial.Render(scene);
    partial.renderer()->Invalidate();
    partial.Render(scene);
    EXPECT_EQ(DamagedPixels(), 540L * 960L);
}

}  // namespace
}  // namespace engine
