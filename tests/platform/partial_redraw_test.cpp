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
ImageData RoundedPixels(int w, int h, int radius, uint8_t shade) {
    ImageData image = StripedPixels(w, h, shade);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int cx = std::clamp(x, radius, w - 1 - radius), cy = std::clamp(y, radius, h - 1 - radius);
            float d = std::hypot(float(x - cx), float(y - cy));
            uint8_t alpha = d > float(radius) ? 0 : d > float(radius) - 1.5f ? 150 : 255;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) alpha = std::min<uint8_t>(alpha, 200);
            image.rgba[(size_t(y) * w + x) * 4 + 3] = alpha;
        }
    return image;
}

std::shared_ptr<Texture> RoundedCard(int w, int h, int radius, uint8_t shade) {
    return Texture::FromImage(RoundedPixels(w, h, radius, shade));
}

// Every pixel the same in both targets.
::testing::AssertionResult SamePixels(const OffscreenRenderTarget& a, const OffscreenRenderTarget& b,
                                      const std::string& what) {
    ImageData pa = a.Pixels(), pb = b.Pixels();
    for (size_t i = 0; i < pa.rgba.size(); ++i)
        if (pa.rgba[i] != pb.rgba[i]) {
            size_t pixel = i / 4;
            return ::testing::AssertionFailure()
                   << what << ": first difference at (" << pixel % size_t(a.width()) << ", "
                   << pixel / size_t(a.width()) << ")";
        }
    return ::testing::AssertionSuccess();
}

long DamagedPixels(OffscreenRenderTarget& target) {
    long sum = 0;
    for (const SDL_Rect& r : target.renderer()->damage()) sum += long(r.w) * r.h;
    return sum;
}

// A surface's own format (RGBA) and a window's (XRGB), where the art is
// uploaded and the backdrop kept in the window's order of channels.
const auto kTargetFormats = ::testing::Values(Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_RGB888));
std::string FormatName(const ::testing::TestParamInfo<Uint32>& info) {
    return info.param == SDL_PIXELFORMAT_RGB888 ? "Xrgb" : "Rgba";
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
class PartialRedrawTest : public ::testing::TestWithParam<Uint32> {
protected:
    PartialRedrawTest() { partial.renderer()->SetPartialRedraw(true); }

    // Draws the two tables and compares; the whole picture is drawn twice
    // so that it uses the scaled copies the partial one has made.
    ::testing::AssertionResult SameAsWholeRedraw(const std::string& step) {
        partial.Render(table.scene);
        whole.Render(twin.scene);
        whole.Render(twin.scene);
        return SamePixels(partial, whole, step);
    }

    long DamagedPixels() { return engine::DamagedPixels(partial); }

    Table table, twin;
    OffscreenRenderTarget partial{540, 960, GetParam()};
    OffscreenRenderTarget whole{540, 960, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(TargetFormats, PartialRedrawTest, kTargetFormats, FormatName);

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
        {"the vignette fades", [](Table& t) { t.vignette->color.Edit().a = 0.3f; }, false},
        {"it fades on", [](Table& t) { t.vignette->color.Edit().a = 0.2f; }, false},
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
    table.vignette->color.Edit().a = 0.1f;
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

// Cards of one atlas drawn at its cells' own size, as the game draws its
// faces: a pile of them on one spot (the stock), a fanned column, a card in
// flight, an opaque panel and opaque art. Each card has its own shade, so a
// card below drawn where it should not be (or left out where it shows, in a
// see-through corner) changes the picture.
struct Piles {
    static constexpr int kCellW = 64, kCellH = 90, kCells = 12;
    Scene scene;
    Node* root = nullptr;
    std::vector<Node*> pile, fan;
    Node* flying = nullptr;
    Node* panel = nullptr;
    Node* opaqueArt = nullptr;
    Node* dimmer = nullptr;
    std::shared_ptr<Texture> atlas;

    Piles() {
        auto canvasNode = std::make_unique<Node>("GameCanvas");
        canvasNode->AddComponent<Canvas>()->FitScreen(540, 960);
        root = scene.AddRoot(std::move(canvasNode));
        Node* bg = root->CreateChild("Background");
        bg->StretchToParent();
        auto* background = bg->AddComponent<Image>();
        background->SetSprite(Sprite::Whole(Stripes(200, 150, 7)));
        background->type = Image::Type::Tiled;
        background->backdrop = true;
        atlas = Texture::FromImage(Atlas());
        for (int i = 0; i < 8; ++i) pile.push_back(AddCard("Pile" + std::to_string(i), i, {150, 300}));
        for (int i = 0; i < 5; ++i)
            fan.push_back(AddCard("Fan" + std::to_string(i), 8 + i % 4, {-150, 300 - float(i) * 24}));
        flying = AddCard("Flying", 3, {0, -200});
        panel = root->CreateChild("Panel");
        panel->SetSizeDelta({120, 60});
        panel->SetAnchoredPosition({-200, -350});
        panel->AddComponent<Image>()->color = {0.2f, 0.6f, 0.3f, 1};
        opaqueArt = root->CreateChild("OpaqueArt");
        opaqueArt->SetSizeDelta({80, 100});
        opaqueArt->SetAnchoredPosition({200, -350});
        ImageData solid = StripedPixels(40, 50, 33);
        for (size_t i = 3; i < solid.rgba.size(); i += 4) solid.rgba[i] = 255;
        opaqueArt->AddComponent<Image>()->SetSprite(Sprite::Whole(Texture::FromImage(std::move(solid))));
        dimmer = root->CreateChild("Dimmer");
        dimmer->StretchToParent();
        dimmer->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        dimmer->SetActive(false);
    }

    static ImageData Atlas() {
        const int w = kCellW * 4, h = kCellH * 3;
        ImageData atlas{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
        for (int cell = 0; cell < kCells; ++cell) {
            ImageData card = RoundedPixels(kCellW, kCellH, 7, uint8_t(cell * 21));
            int x0 = (cell % 4) * kCellW, y0 = (cell / 4) * kCellH;
            for (int y = 0; y < kCellH; ++y)
                std::copy_n(&card.rgba[size_t(y) * kCellW * 4], kCellW * 4, &atlas.rgba[(size_t(y0 + y) * w + x0) * 4]);
        }
        return atlas;
    }

    Node* AddCard(const std::string& name, int cell, glm::vec2 at) {
        Node* card = root->CreateChild(name);
        card->SetSizeDelta({2.0f * kCellW, 2.0f * kCellH});  // the canvas has two units to a pixel
        card->SetAnchoredPosition(at);
        Rect region{float((cell % 4) * kCellW), float((cell / 4) * kCellH), float(kCellW), float(kCellH)};
        card->AddComponent<Image>()->SetSprite(Sprite::Create(atlas, region));
        return card;
    }
};

// The piles drawn three ways, changed alike: with partial redraw and what is
// hidden left out, whole with what is hidden left out, and whole with every
// copy blended whole and everything drawn. All three must be the same.
class HiddenPartsTest : public ::testing::TestWithParam<Uint32> {
protected:
    HiddenPartsTest() {
        partial.renderer()->SetPartialRedraw(true);
        reference.renderer()->SetCopyOpaqueInteriors(false);
        reference.renderer()->SetSkipHidden(false);
    }

    ::testing::AssertionResult SameAsReference(const std::string& step) {
        partial.Render(piles[0].scene);
        whole.Render(piles[1].scene);
        reference.Render(piles[2].scene);
        if (auto r = SamePixels(partial, reference, step + ", drawn in part"); !r) return r;
        return SamePixels(whole, reference, step + ", drawn whole");
    }

    void Change(const std::function<void(Piles&)>& change) {
        for (Piles& p : piles) change(p);
    }

    long DamagedPixels() { return engine::DamagedPixels(partial); }

    Piles piles[3];
    OffscreenRenderTarget partial{540, 960, GetParam()};
    OffscreenRenderTarget whole{540, 960, GetParam()};
    OffscreenRenderTarget reference{540, 960, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(TargetFormats, HiddenPartsTest, kTargetFormats, FormatName);

TEST_P(HiddenPartsTest, CardsHiddenByOthersLeftOutDrawTheSamePicture) {
    struct Step {
        const char* what;
        std::function<void(Piles&)> change;
    };
    auto turn = [](float degrees) {
        return [degrees](Piles& p) { p.flying->SetLocalEulerAngles({0, degrees, 0}); };
    };
    const std::vector<Step> steps = {
        {"first frame", [](Piles&) {}},
        {"middles found", [](Piles&) {}},
        {"the pile's top card lifts", [](Piles& p) { p.pile.back()->SetAnchoredPosition({156, 294}); }},
        {"by half a pixel", [](Piles& p) { p.pile.back()->SetAnchoredPosition({157, 293}); }},
        {"it moves by a fraction of a pixel", [](Piles& p) { p.pile.back()->SetAnchoredPosition({160.4f, 290.6f}); }},
        {"it flies over the fan", [](Piles& p) { p.pile.back()->SetAnchoredPosition({-140.5f, 250.5f}); }},
        {"it lands on the fan", [](Piles& p) { p.pile.back()->SetAnchoredPosition({-150, 180}); }},
        {"a card inside the pile shifts a pixel", [](Piles& p) { p.pile[3]->SetAnchoredPosition({151, 300}); }},
        {"the next card leaves the pile", [](Piles& p) { p.pile[6]->SetAnchoredPosition({20, 100}); }},
        {"a card in the pile is tinted", [](Piles& p) { p.pile[5]->GetComponent<Image>()->color = {1, 0.5f, 0.7f, 1}; }},
        {"the top of the fan is see-through",
         [](Piles& p) { p.fan.back()->GetComponent<Image>()->color = {1, 1, 1, 0.6f}; }},
        {"the flying card is mirrored", [](Piles& p) { p.flying->SetLocalScale({-1, 1, 1}); }},
        {"and upside down", [](Piles& p) { p.flying->SetLocalScale({1, -1, 1}); }},
        {"it flies over the pile", [](Piles& p) {
             p.flying->SetLocalScale({1, 1, 1});
             p.flying->SetAnchoredPosition({155, 290});
         }},
        {"it turns 20 degrees", turn(20)},
        {"45", turn(45)},
        {"70", turn(70)},
        {"89", turn(89)},
        {"100", turn(100)},
        {"135", turn(135)},
        {"160", turn(160)},
        {"it lies flat again", turn(0)},
        {"the panel covers part of the fan", [](Piles& p) { p.panel->SetAnchoredPosition({-140, 200}); }},
        {"opaque art covers part of the pile", [](Piles& p) { p.opaqueArt->SetAnchoredPosition({175, 310}); }},
        {"the opaque art moves a fraction", [](Piles& p) { p.opaqueArt->SetAnchoredPosition({170.3f, 305.5f}); }},
        {"and is tinted see-through",
         [](Piles& p) { p.opaqueArt->GetComponent<Image>()->color = {0.5f, 1, 1, 0.5f}; }},
        {"the dimmer covers all", [](Piles& p) { p.dimmer->SetActive(true); }},
        {"a card moves under the dimmer", [](Piles& p) { p.pile[2]->SetAnchoredPosition({100, 250}); }},
        {"the dimmer goes", [](Piles& p) { p.dimmer->SetActive(false); }},
        {"a new card on the pile", [](Piles& p) { p.AddCard("New", 11, {150, 300}); }},
        {"its middle found", [](Piles&) {}},
        {"the pile's top card goes", [](Piles& p) { p.pile.back()->SetActive(false); }},
    };
    for (const Step& step : steps) {
        Change(step.change);
        EXPECT_TRUE(SameAsReference(step.what));
    }
}

TEST_P(HiddenPartsTest, APileCostsItsTopCardAndTheCornersBelow) {
    EXPECT_TRUE(SameAsReference("first frame"));
    EXPECT_TRUE(SameAsReference("middles found"));
    // The top card of the pile of eight lifts by a few pixels: the area is
    // about one card, and below its opaque middle nothing needs drawing.
    Change([](Piles& p) { p.pile.back()->SetAnchoredPosition({156, 294}); });
    EXPECT_TRUE(SameAsReference("the top card lifts"));
    const long card = long(Piles::kCellW) * Piles::kCellH;
    EXPECT_GT(DamagedPixels(), card);
    EXPECT_LT(partial.renderer()->drawList().drawnPixels(), DamagedPixels() + card)
        << "more than the area and one card: cards hidden below were drawn";
    EXPECT_GT(reference.renderer()->drawList().drawnPixels(), 8 * card) << "the reference draws every card whole";
}

}  // namespace
}  // namespace engine
