#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
ImageData StripedPixels(int w, int h, uint8_t shade) {
    ImageData image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t((x * 37) ^ shade), p[1] = uint8_t(y * 11), p[2] = uint8_t(((x + y) % 7) * 30);
            p[3] = uint8_t(x < 2 || y < 2 ? 128 : 255);  // soft edges blend with what lies below
        }
    return image;
}

std::shared_ptr<Texture> Stripes(int w, int h, uint8_t shade) { return Texture::FromImage(StripedPixels(w, h, shade)); }

// Card art with rounded see-through corners and a soft edge a pixel wide,
// opaque inside: what the game's faces look like.
std::shared_ptr<Texture> RoundedCard(int w, int h, int radius, uint8_t shade) {
    ImageData image = StripedPixels(w, h, shade);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cx = std::clamp(x, radius, w - 1 - radius), cy = std::clamp(y, radius, h - 1 - radius);
            float d = std::hypot(float(x - cx), float(y - cy));
            uint8_t alpha = d > float(radius) ? 0 : d > float(radius) - 1.5f ? 150 : 255;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) alpha = std::min<uint8_t>(alpha, 200);
            image.rgba[(size_t(y) * w + x) * 4 + 3] = alpha;
        }
    return Texture::FromImage(std::move(image));
}

// A table of overlapping cards drawn smaller than their art, a label, a
// dimmer over it all and a backdrop (a tiled background and a stretched
// see-through vignette, as the game's table).
struct Table {
    Scene scene;
    Node* root = nullptr;
    std::vector<Node*> cards;
    Text* clock = nullptr;
    Image* background = nullptr;
    Image* vignette = nullptr;
    Node* dimmer = nullptr;

    Table() {
        auto canvasNode = std::make_unique<Node>("GameCanvas");
        canvasNode->AddComponent<Canvas>()->FitScreen(540, 960);
        root = scene.AddRoot(std::move(canvasNode));
        Node* bg = root->CreateChild("Background");
        bg->StretchToParent();
        background = bg->AddComponent<Image>();
        background->SetSprite(Sprite::Whole(Stripes(200, 150, 7)));
        background->type = Image::Type::Tiled;
        background->backdrop = true;
        Node* edges = root->CreateChild("Vignette");
        edges->StretchToParent();
        vignette = edges->AddComponent<Image>();
        vignette->SetSprite(Sprite::Whole(Stripes(64, 64, 50)));
        vignette->color = {0, 0, 0, 0.4f};
        vignette->backdrop = true;
        for (int i = 0; i < 12; ++i) {
            Node* card = root->CreateChild("Card" + std::to_string(i));
            card->SetSizeDelta({140, 196});
            card->SetAnchoredPosition({-400.0f + float(i % 6) * 150.0f, 300.0f - float(i / 6) * 90.0f});
            card->AddComponent<Image>()->SetSprite(Sprite::Whole(Stripes(256, 360, uint8_t(i * 20))));
            cards.push_back(card);
        }
        // Rounded cards: one drawn at its art's own size, one smaller.
        for (int i = 0; i < 2; ++i) {
            Node* card = root->CreateChild("Rounded" + std::to_string(i));
            card->SetSizeDelta(i == 0 ? glm::vec2(128, 180) : glm::vec2(100, 140));
            card->SetAnchoredPosition({-300.0f + float(i) * 150.0f, -300.0f});
            card->AddComponent<Image>()->SetSprite(Sprite::Whole(RoundedCard(64, 90, 7, uint8_t(90 + i))));
            cards.push_back(card);
        }
        Node* label = root->CreateChild("Clock");
        label->SetSizeDelta({400, 80});
        label->SetAnchoredPosition({0, 850});
        clock = label->AddComponent<Text>();
        clock->SetText("Time: 00:00");
        clock->fontSize = 40;
        dimmer = root->CreateChild("Dimmer");
        dimmer->StretchToParent();
        dimmer->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        dimmer->SetActive(false);
    }
};

// The table drawn frame after frame with partial redraw into one surface,
// and a second copy of it, changed alike, drawn whole into another for each
// frame: the pictures must be the same. (Each target draws its own copy: a
// texture keeps the upload of the renderer that drew it last, so one table
// drawn by both would be uploaded again every frame and redrawn whole.)
// In the surface's own format (RGBA) and in a window's (XRGB), where the
// art is uploaded and the backdrop kept in the window's order of channels.
class PartialRedrawTest : public ::testing::TestWithParam<Uint32> {
protected:
    PartialRedrawTest() { partial.renderer()->SetPartialRedraw(true); }

    // Draws the two tables and compares; the whole picture is drawn twice
    // so that it uses the scaled copies the partial one has made.
    ::testing::AssertionResult SameAsWholeRedraw(const std::string& step) {
        partial.Render(table.scene);
        whole.Render(twin.scene);
        whole.Render(twin.scene);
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

    Table table, twin;
    OffscreenRenderTarget partial{540, 960, GetParam()};
    OffscreenRenderTarget whole{540, 960, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(TargetFormats, PartialRedrawTest,
                         ::testing::Values(Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_RGB888)),
                         [](const ::testing::TestParamInfo<Uint32>& info) {
                             return info.param == SDL_PIXELFORMAT_RGB888 ? std::string("Xrgb") : std::string("Rgba");
                         });

TEST_P(PartialRedrawTest, EveryKindOfChangeDrawsThePictureAWholeRedrawWould) {
    struct Step {
        const char* what;
        std::function<void(Table&)> change;
        bool partly = true;  // drawn in part: anything else would not test partial redraw
    };
    const std::vector<Step> steps = {
        {"first frame", [](Table&) {}, false},
        {"nothing changed", [](Table&) {}},
        {"the label changes", [](Table& t) { t.clock->SetText("Time: 00:01"); }},
        {"a card moves over others", [](Table& t) { t.cards[3]->SetAnchoredPosition({-120, 250}); }},
        {"it moves again", [](Table& t) { t.cards[3]->SetAnchoredPosition({-100, 230}); }},
        {"a card is raised to the top", [](Table& t) { t.cards[0]->SetSiblingIndex(int(t.root->childCount()) - 1); }},
        {"a card turns about y", [](Table& t) { t.cards[7]->SetLocalEulerAngles({0, 50, 0}); }},
        {"a card turns in the plane", [](Table& t) { t.cards[8]->SetLocalEulerAngles({0, 0, 20}); }},
        {"a card is hidden", [](Table& t) { t.cards[5]->SetActive(false); }},
        {"it shows again elsewhere", [](Table& t) {
             t.cards[5]->SetActive(true);
             t.cards[5]->SetAnchoredPosition({200, -300});
         }},
        {"a card is tinted", [](Table& t) { t.cards[9]->GetComponent<Image>()->color = {1, 0.5f, 0.5f, 0.6f}; }},
        {"a card is added", [](Table& t) {
             Node* card = t.root->CreateChild("Extra");
             card->SetSizeDelta({140, 196});
             card->SetAnchoredPosition({0, 0});
             card->AddComponent<Image>()->SetSprite(Sprite::Whole(Stripes(256, 360, 99)));
         }},
        {"two far apart change together", [](Table& t) {
             t.clock->SetText("Time: 00:02");
             t.cards[11]->SetAnchoredPosition({300, -700});
         }},
        {"a card leaves the screen", [](Table& t) { t.cards[10]->SetAnchoredPosition({900, 0}); }},
        {"the background changes", [](Table& t) { t.background->SetSprite(Sprite::Whole(Stripes(180, 120, 200))); },
         false},
        {"a card moves once it settled", [](Table& t) { t.cards[1]->SetAnchoredPosition({-300, 100}); }},
        {"the vignette fades", [](Table& t) { t.vignette->color.a = 0.3f; }, false},
        {"it fades on", [](Table& t) { t.vignette->color.a = 0.2f; }, false},
        {"the label changes over the faded table", [](Table& t) { t.clock->SetText("Time: 00:03"); }},
        {"a dimmer covers the table", [](Table& t) { t.dimmer->SetActive(true); }, false},
        {"a card moves under the dimmer", [](Table& t) { t.cards[4]->SetAnchoredPosition({-50, -50}); }},
        {"the dimmer goes", [](Table& t) { t.dimmer->SetActive(false); }, false},
        {"the background goes plain", [](Table& t) { t.background->SetSprite(nullptr); }, false},
        {"a card moves over the plain table", [](Table& t) { t.cards[4]->SetAnchoredPosition({50, 50}); }},
    };
    for (const Step& step : steps) {
        step.change(table);
        step.change(twin);
        EXPECT_TRUE(SameAsWholeRedraw(step.what));
        if (step.partly) {
            EXPECT_LT(DamagedPixels(), 540L * 960L / 2) << step.what;
        }
    }
}

TEST_P(PartialRedrawTest, OnlyTheChangedAreaIsDrawn) {
    Scene& scene = table.scene;
    std::vector<Node*>& cards = table.cards;
    partial.Render(scene);
    EXPECT_EQ(DamagedPixels(), 540L * 960L) << "the first frame is drawn whole";

    partial.Render(scene);
    EXPECT_EQ(DamagedPixels(), 0) << "an unchanged frame draws nothing";

    table.clock->SetText("Time: 00:01");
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

TEST_P(PartialRedrawTest, TheSettledBackdropIsCopiedFromItsImage) {
    auto fromImage = [&] { return partial.renderer()->drawList().drewBackdropFromImage(); };
    partial.Render(table.scene);
    EXPECT_TRUE(fromImage()) << "the first frame, drawn whole, draws the image";
    table.cards[2]->SetAnchoredPosition({0, 0});
    partial.Render(table.scene);
    EXPECT_TRUE(fromImage());
    table.background->SetSprite(Sprite::Whole(Stripes(100, 100, 1)));
    partial.Render(table.scene);
    EXPECT_FALSE(fromImage()) << "changed: not drawn again until it settles";
    table.cards[2]->SetAnchoredPosition({10, 0});
    partial.Render(table.scene);
    EXPECT_TRUE(fromImage()) << "the same two frames running";
    partial.renderer()->Invalidate();
    table.vignette->color.a = 0.1f;
    partial.Render(table.scene);
    EXPECT_FALSE(fromImage()) << "drawn whole, but an image was there: it waits for the change to settle";
    // A backdrop flag on a graphic above others does not make a backdrop of them.
    table.background->backdrop = table.vignette->backdrop = false;
    table.cards[0]->GetComponent<Image>()->backdrop = true;
    partial.Render(table.scene);
    partial.Render(table.scene);
    EXPECT_FALSE(fromImage());
}

TEST_P(PartialRedrawTest, ReleasingUnusedArtKeepsWhatIsOnScreen) {
    EXPECT_TRUE(SameAsWholeRedraw("first frame"));
    EXPECT_TRUE(SameAsWholeRedraw("scaled copies made"));
    const size_t copies = partial.renderer()->drawList().scaledCopyCount();
    ASSERT_GT(copies, 0u);
    table.cards[6]->SetActive(false);  // its copy is not drawn in the last frame
    twin.cards[6]->SetActive(false);
    EXPECT_TRUE(SameAsWholeRedraw("a card hidden"));
    // What a new deal does: labels and art nobody uses are dropped.
    partial.renderer()->ReleaseUnused();
    whole.renderer()->ReleaseUnused();
    EXPECT_EQ(partial.renderer()->drawList().scaledCopyCount(), copies - 1) << "the hidden card's copy goes";
    EXPECT_TRUE(SameAsWholeRedraw("unused art released"));
    EXPECT_TRUE(partial.renderer()->drawList().drewBackdropFromImage());
    EXPECT_LT(DamagedPixels(), 540L * 960L / 10) << "only the label, drawn anew, is drawn again";
}

// Art whose middle is opaque has it copied unblended: every pixel stays as a
// blended copy of the whole draws it (the other target blends every copy).
TEST_P(PartialRedrawTest, OpaqueMiddlesCopiedUnblendedDrawTheSamePixels) {
    whole.renderer()->SetCopyOpaqueInteriors(false);
    struct Step {
        const char* what;
        std::function<void(Table&)> change;
    };
    const std::vector<Step> steps = {
        {"first frame", [](Table&) {}},
        {"interiors found", [](Table&) {}},
        {"a rounded card moves over others", [](Table& t) { t.cards[12]->SetAnchoredPosition({-330, 260}); }},
        {"a smaller one moves onto it", [](Table& t) { t.cards[13]->SetAnchoredPosition({-300, 230}); }},
        {"it moves a fraction of a pixel", [](Table& t) { t.cards[13]->SetAnchoredPosition({-299.3f, 230.6f}); }},
        {"it is tinted see-through", [](Table& t) { t.cards[12]->GetComponent<Image>()->color = {1, 1, 1, 0.5f}; }},
        {"and tinted in colour", [](Table& t) { t.cards[12]->GetComponent<Image>()->color = {1, 0.4f, 0.7f, 1}; }},
        {"it is mirrored", [](Table& t) { t.cards[13]->SetLocalScale({-1, 1, 1}); }},
        {"it turns over", [](Table& t) { t.cards[13]->SetLocalScale({1, -1, 1}); }},
        {"the dimmer covers them", [](Table& t) { t.dimmer->SetActive(true); }},
    };
    for (const Step& step : steps) {
        step.change(table);
        step.change(twin);
        EXPECT_TRUE(SameAsWholeRedraw(step.what));
    }
    EXPECT_GE(partial.renderer()->drawList().opaqueInteriorCount(), 2u)
        << "the rounded cards' middles (at their own size and scaled) were copied unblended";
    EXPECT_EQ(whole.renderer()->drawList().opaqueInteriorCount(), 0u);
}

TEST_P(PartialRedrawTest, AnInvalidatedTargetIsDrawnWhole) {
    partial.Render(table.scene);
    partial.renderer()->Invalidate();
    partial.Render(table.scene);
    EXPECT_EQ(DamagedPixels(), 540L * 960L);
}

}  // namespace
}  // namespace engine
