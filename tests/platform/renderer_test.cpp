#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <unistd.h>

#include "platform/Canvas.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/OffscreenRenderTarget.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Sprites.h"
#include "platform/Text.h"
#include "platform/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using RGB = std::array<int, 3>;
constexpr RGB kGreen{0, 255, 0};
constexpr RGB kRed{255, 0, 0};
constexpr RGB kBlue{0, 0, 255};
constexpr RGB kYellow{255, 255, 0};

// A texture of w × h pixels painted by paint(x, y) (top row first).
std::shared_ptr<Texture> Painted(int w, int h, const std::function<RGB(int, int)>& paint) {
    ImageData image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            RGB c = paint(x, y);
            uint8_t* p = &image.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(c[0]), p[1] = uint8_t(c[1]), p[2] = uint8_t(c[2]), p[3] = 255;
        }
    return Texture::FromImage(std::move(image));
}

std::shared_ptr<Sprite> Solid(RGB c) { return Sprite::Whole(Painted(8, 8, [c](int, int) { return c; })); }

// A 540×960 portrait screen: the canvas scale factor is 0.5, so one layout
// unit is half a pixel and the canvas centre is scene (270, 480).
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        Log::Clear();
        auto canvasNode = std::make_unique<Node>("GameCanvas");
        canvas = canvasNode->AddComponent<Canvas>();
        root = scene.AddRoot(std::move(canvasNode));
        canvas->FitScreen(540, 960);
        background = AddImage(root, "Background", {0, 0}, {0, 0});
        background->node()->StretchToParent();
        background->color = {0, 1, 0, 1};
    }

    // An image of size layout units whose centre is at scene centre + offset pixels.
    Image* AddImage(Node* parent, const std::string& name, glm::vec2 offsetPixels, glm::vec2 sizeUnits) {
        Node* n = parent->CreateChild(name);
        n->SetSizeDelta(sizeUnits);
        n->SetAnchoredPosition(offsetPixels * 2.0f);
        return n->AddComponent<Image>();
    }

    ImageData Render() {
        target.Render(scene);
        return target.Pixels();
    }

    // The pixel covering scene point (x, y), y up.
    static RGB At(const ImageData& img, float x, float y) {
        int col = std::clamp(int(x), 0, img.width - 1);
        int row = std::clamp(int(float(img.height) - y), 0, img.height - 1);
        const uint8_t* p = &img.rgba[(size_t(row) * img.width + col) * 4];
        return {p[0], p[1], p[2]};
    }

    static bool Near(RGB a, RGB b, int tolerance = 3) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }

    Scene scene;
    Node* root = nullptr;
    Canvas* canvas = nullptr;
    Image* background = nullptr;
    OffscreenRenderTarget target{540, 960};
};

::testing::AssertionResult ColourIs(RGB seen, RGB want, float x, float y, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(seen[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") saw " << seen[0] << ","
                                                 << seen[1] << "," << seen[2] << " wanted " << want[0] << ","
                                                 << want[1] << "," << want[2];
    return ::testing::AssertionSuccess();
}

#define EXPECT_COLOUR(img, x, y, want) EXPECT_TRUE(ColourIs(At(img, x, y), want, x, y))

// A tiled image repeats its texture from the upper-left corner at one texel a
// pixel (the canvas's half scale does not stretch it), and a cut tile at the
// right and bottom edges shows the texture's upper-left part.
TEST_F(RendererTest, ATiledImageRepeatsItsTextureOneTexelAPixelFromTheUpperLeft) {
    // 4 × 4 texels: red left half, blue right half, top row yellow.
    auto tile = Sprite::Whole(Painted(4, 4, [](int x, int y) { return y == 0 ? kYellow : x < 2 ? kRed : kBlue; }));
    Image* image = AddImage(root, "Tiled", {0, 0}, {20, 20});  // 10 × 10 pixels around (270, 480)
    image->sprite = tile;
    image->type = Image::Type::Tiled;
    ImageData img = Render();
    // The rectangle spans scene x 265..275 and y 475..485 (top).
    for (int i = 0; i < 10; ++i) {
        float x = 265.5f + float(i), top = 484.5f;
        EXPECT_COLOUR(img, x, top, kYellow);                                  // every tile's top row
        EXPECT_COLOUR(img, x, top - 4, kYellow);                              // the next tile down
        EXPECT_COLOUR(img, x, top - 2, (i % 4) < 2 ? kRed : kBlue);           // period of 4 pixels
    }
    EXPECT_COLOUR(img, 264.5f, 480, kGreen) << "nothing drawn outside the rectangle";
    EXPECT_COLOUR(img, 275.5f, 480, kGreen);
    EXPECT_COLOUR(img, 270, 474.5f, kGreen);
}

// Stepping from tile to tile in floats can make a whole tile's share of its
// texture a hair above one. Renderers that draw triangles (every GPU one, and
// the software one for a turned image) refuse such a texture coordinate and
// drop the whole batch: the table showed no background at some window sizes.
TEST_F(RendererTest, ATiledImageIsDrawnAtEveryScaleEvenWhenTurned) {
    auto tile = Sprite::Whole(Painted(4, 4, [](int, int) { return kRed; }));
    for (float scale : {0.3f, 0.7f, 0.9f, 1.1f, 1.3f, 1.7f}) {
        SCOPED_TRACE(scale);
        Image* image = AddImage(root, "Tiled", {0, 0}, {200, 120});
        image->sprite = tile;
        image->type = Image::Type::Tiled;
        image->node()->SetLocalScale({scale, scale, 1});
        image->node()->SetLocalEulerAngles({0, 0, 10});
        ImageData img = Render();
        EXPECT_COLOUR(img, 270, 480, kRed);
        EXPECT_COLOUR(img, 270 + 30 * scale, 480 + 15 * scale, kRed);
        EXPECT_COLOUR(img, 270 - 30 * scale, 480 - 15 * scale, kRed);
        scene.Destroy(image->node());
        scene.FlushDestroyed();
    }
}

TEST_F(RendererTest, WorksWithoutAWindowAndFillsTheScreenWithTheBackground) {
    ASSERT_TRUE(target.ok());
    ImageData img = Render();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    for (glm::vec2 p : {glm::vec2{0.5f, 0.5f}, {539.5f, 959.5f}, {270, 480}, {0.5f, 959.5f}, {539.5f, 0.5f}})
        EXPECT_COLOUR(img, p.x, p.y, kGreen);
}

TEST_F(RendererTest, SceneYGoesUpAndLayoutUnitsFollowTheCanvasScale) {
    // 100 × 40 units = 50 × 20 pixels, centred 200 pixels above the middle.
    Image* bar = AddImage(root, "Bar", {0, 200}, {100, 40});
    bar->SetSprite(Solid(kRed));
    ImageData img = Render();
    EXPECT_COLOUR(img, 270, 680, kRed);
    EXPECT_COLOUR(img, 246, 671, kRed);
    EXPECT_COLOUR(img, 294, 689, kRed);
    EXPECT_COLOUR(img, 270, 280, kGreen);  // where it would be if y pointed down
    EXPECT_COLOUR(img, 270, 692, kGreen);
    EXPECT_COLOUR(img, 243, 680, kGreen);
}

TEST_F(RendererTest, ARotatedImageCoversItsTurnedSquare) {
    Image* square = AddImage(root, "Square", {0, 0}, {200, 200});  // 100 px wide
    square->SetSprite(Solid(kRed));
    square->node()->SetLocalEulerAngles({0, 0, 45});
    ImageData img = Render();
    // A diamond of half-diagonal 70.7 px: its tips lie on the axes, its old corners are empty.
    EXPECT_COLOUR(img, 270, 480, kRed);
    EXPECT_COLOUR(img, 270 + 65, 480, kRed);
    EXPECT_COLOUR(img, 270, 480 - 65, kRed);
    EXPECT_COLOUR(img, 270 + 45, 480 + 45, kGreen);
    EXPECT_COLOUR(img, 270 - 45, 480 - 45, kGreen);
}

TEST_F(RendererTest, TurningAboutYNarrowsTheImageUntilItIsEdgeOn) {
    struct Case {
        float degrees;
        float redAtFraction;    // of the half-width: still covered
        float greenAtFraction;  // already uncovered
    };
    for (Case c : {Case{0, 0.95f, 1.05f}, Case{60, 0.45f, 0.55f}, Case{80, 0.12f, 0.22f}}) {
        SCOPED_TRACE(c.degrees);
        Image* card = AddImage(root, "Card", {0, 0}, {400, 400});  // half-width 100 px
        card->SetSprite(Solid(kRed));
        card->node()->SetLocalEulerAngles({0, c.degrees, 0});
        ImageData img = Render();
        EXPECT_COLOUR(img, 270 + 100 * c.redAtFraction, 480, kRed);
        EXPECT_COLOUR(img, 270 - 100 * c.redAtFraction, 480, kRed);
        EXPECT_COLOUR(img, 270 + 100 * c.greenAtFraction, 480, kGreen);
        scene.Destroy(card->node());
        scene.FlushDestroyed();
    }
}

TEST_F(RendererTest, AnImageEdgeOnDrawsNothing) {
    Image* card = AddImage(root, "Card", {0, 0}, {400, 400});
    card->SetSprite(Solid(kRed));
    card->node()->SetLocalEulerAngles({0, 90, 0});
    size_t quadsWithCard = 0;
    ImageData img = Render();
    quadsWithCard = target.renderer()->drawList().quadCount();
    EXPECT_EQ(quadsWithCard, 1u);  // the background only
    for (float x : {269.0f, 270.0f, 270.5f, 271.0f})
        for (float y : {400.0f, 480.0f, 560.0f}) EXPECT_COLOUR(img, x, y, kGreen);
}

TEST_F(RendererTest, ANegativeScaleMirrorsTheTexture) {
    // Left half blue, right half yellow.
    auto halves = Sprite::Whole(Painted(16, 8, [](int x, int) { return x < 8 ? kBlue : kYellow; }));
    for (float sx : {1.0f, -1.0f}) {
        SCOPED_TRACE(sx);
        Image* flag = AddImage(root, "Flag", {0, 0}, {200, 100});  // 100 × 50 px
        flag->SetSprite(halves);
        flag->node()->SetLocalScale({sx, 1, 1});
        ImageData img = Render();
        EXPECT_COLOUR(img, 270 - 30, 480, sx > 0 ? kBlue : kYellow);
        EXPECT_COLOUR(img, 270 + 30, 480, sx > 0 ? kYellow : kBlue);
        scene.Destroy(flag->node());
        scene.FlushDestroyed();
    }
}

TEST_F(RendererTest, GroupFaderAlphaBlendsOverWhatLiesBelow) {
    struct Case {
        float outer, inner, colourAlpha, expected;
    };
    for (Case c : {Case{0.5f, 1, 1, 0.5f}, Case{0.5f, 0.5f, 1, 0.25f}, Case{1, 1, 0.5f, 0.5f}, Case{0.5f, 1, 0.5f, 0.25f}}) {
        SCOPED_TRACE(c.expected);
        Node* group = root->CreateChild("Group");
        group->AddComponent<GroupFader>()->SetAlpha(c.outer);
        Image* pane = AddImage(group, "Pane", {0, 0}, {200, 200});
        pane->node()->AddComponent<GroupFader>()->SetAlpha(c.inner);
        pane->SetSprite(Solid(kRed));
        pane->color = {1, 1, 1, c.colourAlpha};
        ImageData img = Render();
        RGB want{int(std::lround(255 * c.expected)), int(std::lround(255 * (1 - c.expected))), 0};
        EXPECT_TRUE(ColourIs(At(img, 270, 480), want, 270, 480, 4));
        scene.Destroy(group);
        scene.FlushDestroyed();
    }
}

// Group alphas are remembered from frame to frame; a fader faded, switched
// off or on, added, or a pane moved under another fader shows at once.
TEST_F(RendererTest, RememberedGroupAlphasFollowEveryChange) {
    Node* half = root->CreateChild("Half");
    auto* halfFader = half->AddComponent<GroupFader>();
    halfFader->SetAlpha(0.5f);
    Node* plain = root->CreateChild("Plain");
    Image* pane = AddImage(half, "Pane", {0, 0}, {200, 200});
    pane->SetSprite(Solid(kRed));
    auto redShare = [&](float share) {
        ImageData img = Render();
        RGB want{int(std::lround(255 * share)), int(std::lround(255 * (1 - share))), 0};
        return ColourIs(At(img, 270, 480), want, 270, 480, 4);
    };
    EXPECT_TRUE(redShare(0.5f));
    halfFader->SetAlpha(0.25f);
    EXPECT_TRUE(redShare(0.25f)) << "faded";
    halfFader->SetEnabled(false);
    EXPECT_TRUE(redShare(1)) << "fader switched off";
    halfFader->SetEnabled(true);
    EXPECT_TRUE(redShare(0.25f)) << "fader switched on";
    pane->node()->SetParent(plain, false);
    EXPECT_TRUE(redShare(1)) << "moved out from under the fader";
    plain->AddComponent<GroupFader>()->SetAlpha(0.75f);
    EXPECT_TRUE(redShare(0.75f)) << "a fader added above";
}

TEST_F(RendererTest, ColourTintsTheSpriteAndFlatImagesUseTheColourAlone) {
    Image* tinted = AddImage(root, "Tinted", {-100, 0}, {100, 100});
    tinted->SetSprite(Solid({255, 255, 255}));
    tinted->color = {1, 0.5f, 0, 1};
    Image* flat = AddImage(root, "Flat", {100, 0}, {100, 100});
    flat->color = {0, 0, 1, 1};
    // The same texture again, untinted: upright and turned, after the tinted one.
    Image* plain = AddImage(root, "Plain", {-100, 150}, {100, 100});
    plain->SetSprite(tinted->sprite);
    Image* turned = AddImage(root, "Turned", {100, 150}, {100, 100});
    turned->SetSprite(tinted->sprite);
    turned->node()->SetLocalEulerAngles({0, 0, 30});
    ImageData img = Render();
    EXPECT_TRUE(ColourIs(At(img, 170, 480), {255, 128, 0}, 170, 480));
    EXPECT_COLOUR(img, 370, 480, kBlue);
    EXPECT_COLOUR(img, 170, 630, (RGB{255, 255, 255}));
    EXPECT_COLOUR(img, 370, 630, (RGB{255, 255, 255}));
}

TEST_F(RendererTest, InactiveNodesAndDisabledImagesAreSkipped) {
    Image* hidden = AddImage(root, "Hidden", {-100, 0}, {100, 100});
    hidden->SetSprite(Solid(kRed));
    hidden->node()->SetActive(false);
    Node* parent = root->CreateChild("Off");
    parent->SetActive(false);
    AddImage(parent, "Child", {0, 0}, {100, 100})->SetSprite(Solid(kRed));
    Image* disabled = AddImage(root, "Disabled", {100, 0}, {100, 100});
    disabled->SetSprite(Solid(kRed));
    disabled->SetEnabled(false);
    ImageData img = Render();
    EXPECT_COLOUR(img, 170, 480, kGreen);
    EXPECT_COLOUR(img, 270, 480, kGreen);
    EXPECT_COLOUR(img, 370, 480, kGreen);
}

TEST_F(RendererTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Image* under = AddImage(root, "Under", {0, 0}, {200, 200});
    under->SetSprite(Solid(kRed));
    Image* over = AddImage(root, "Over", {30, 0}, {200, 200});
    over->SetSprite(Solid(kBlue));
    // A second canvas made before the first in the tree but sorted above it.
    auto topNode = std::make_unique<Node>("TopBar");
    auto* top = topNode->AddComponent<Canvas>();
    top->sortOrder = 1;
    Node* topRoot = scene.AddRoot(std::move(topNode));
    topRoot->SetSiblingIndex(0);
    top->FitScreen(540, 960);
    Image* badge = AddImage(topRoot, "Badge", {10, 30}, {40, 40});  // over the blue one
    badge->SetSprite(Solid(kYellow));

    ImageData img = Render();
    EXPECT_COLOUR(img, 270 - 40, 480, kRed);
    EXPECT_COLOUR(img, 270 + 50, 480, kBlue);
    EXPECT_COLOUR(img, 270 + 10, 480 + 30, kYellow);

    over->node()->SetAsFirstSibling();  // now under the background
    img = Render();
    EXPECT_COLOUR(img, 270 + 60, 480, kGreen);
}

TEST_F(RendererTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    // 30 × 30 pixels: a red ring 10 pixels wide around a blue middle.
    auto ring = Sprite::Whole(Painted(30, 30, [](int x, int y) {
        bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
        return edge ? kRed : kBlue;
    }));
    ring->border = {10, 10, 10, 10};
    Image* panel = AddImage(root, "Panel", {0, 0}, {600, 200});  // 300 × 100 px
    panel->SetSprite(ring);
    panel->type = Image::Type::Sliced;
    ImageData img = Render();
    // Borders of 10 layout units are 5 pixels; the left edge is at x = 120, the bottom at 430.
    EXPECT_COLOUR(img, 122.5f, 480, kRed);
    EXPECT_COLOUR(img, 127.5f, 480, kBlue);
    EXPECT_COLOUR(img, 270, 480, kBlue);
    EXPECT_COLOUR(img, 417.5f, 480, kRed);
    EXPECT_COLOUR(img, 412.5f, 480, kBlue);
    EXPECT_COLOUR(img, 270, 432.5f, kRed);
    EXPECT_COLOUR(img, 270, 437.5f, kBlue);
    EXPECT_COLOUR(img, 270, 527.5f, kRed);

    panel->type = Image::Type::Simple;  // the same sprite stretched: borders grow to a third
    img = Render();
    EXPECT_COLOUR(img, 127.5f, 480, kRed);
}

// At a size and place of fractions of a pixel (a phone's canvas scale) the
// nine pieces still meet: no row or column of what lies below shows between
// them, and no seam is drawn twice.
TEST_F(RendererTest, ASlicedImageHasNoSeamsAtFractionalPixels) {
    auto red = Sprite::Whole(Painted(30, 30, [](int, int) { return kRed; }));
    red->border = {10, 10, 10, 10};
    const struct {
        glm::vec2 offsetPixels, sizeUnits;
    } cases[] = {{{0.37f, 0.21f}, {601.3f, 201.7f}}, {{-0.6f, 0.45f}, {583.9f, 77.3f}}, {{0.5f, -0.5f}, {41.1f, 45.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.sizeUnits.x << " x " << c.sizeUnits.y);
        Image* panel = AddImage(root, "Panel", c.offsetPixels, c.sizeUnits);
        panel->SetSprite(red);
        panel->type = Image::Type::Sliced;
        ImageData img = Render();
        // Inside the panel, a pixel from its edge (where coverage is partial).
        glm::vec2 centre = glm::vec2(270, 480) + c.offsetPixels, half = c.sizeUnits * 0.25f;
        int seams = 0;
        for (float x = centre.x - half.x + 1.5f; x < centre.x + half.x - 1.0f; x += 1.0f)
            for (float y = centre.y - half.y + 1.5f; y < centre.y + half.y - 1.0f; y += 1.0f)
                if (!Near(At(img, x, y), kRed)) ++seams;
        EXPECT_EQ(seams, 0);
        scene.Destroy(panel->node());
        scene.FlushDestroyed();
    }
}

TEST_F(RendererTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    auto wide = Sprite::Whole(Painted(20, 10, [](int, int) { return kRed; }));
    Image* icon = AddImage(root, "Icon", {0, 0}, {200, 200});  // a 100 px square
    icon->SetSprite(wide);
    icon->preserveAspect = true;
    ImageData img = Render();
    EXPECT_COLOUR(img, 270, 480, kRed);
    EXPECT_COLOUR(img, 270 + 45, 480 + 20, kRed);
    EXPECT_COLOUR(img, 270, 480 + 35, kGreen);  // the sprite is only 50 px tall
    EXPECT_COLOUR(img, 270, 480 - 35, kGreen);
}

// The rows and columns holding pixels that differ from the background.
struct Ink {
    int minX = INT32_MAX, maxX = -1, minY = INT32_MAX, maxY = -1, count = 0;
};

Ink FindInk(const ImageData& img, RGB background) {
    Ink ink;
    for (int row = 0; row < img.height; ++row)
        for (int col = 0; col < img.width; ++col) {
            const uint8_t* p = &img.rgba[(size_t(row) * img.width + col) * 4];
            if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) < 30)
                continue;
            int y = img.height - 1 - row;  // scene y of the pixel
            ink.minX = std::min(ink.minX, col), ink.maxX = std::max(ink.maxX, col);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            ++ink.count;
        }
    return ink;
}

TEST_F(RendererTest, TextDrawsInsideItsRectangleInItsColour) {
    Node* n = root->CreateChild("Label");
    n->SetSizeDelta({400, 200});  // 200 × 100 px: x 170..370, y 430..530
    auto* text = n->AddComponent<Text>();
    text->SetText("A♠");
    text->fontSize = 120;  // 60 px glyphs
    text->color = {0, 0, 1, 1};
    ImageData img = Render();
    Ink ink = FindInk(img, kGreen);
    ASSERT_GT(ink.count, 200);
    EXPECT_GE(ink.minX, 170);
    EXPECT_LE(ink.maxX, 370);
    EXPECT_GE(ink.minY, 430);
    EXPECT_LE(ink.maxY, 530);
    // Two glyphs side by side, about 60 px tall.
    EXPECT_GT(ink.maxX - ink.minX, 60);
    EXPECT_GT(ink.maxY - ink.minY, 35);
    bool solidBlue = false;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        solidBlue = solidBlue || (img.rgba[i] < 10 && img.rgba[i + 1] < 10 && img.rgba[i + 2] > 245);
    EXPECT_TRUE(solidBlue);
}

TEST_F(RendererTest, TextAlignmentPlacesTheLabelInItsRectangle) {
    struct Case {
        Text::Alignment alignment;
        int column, row;  // 0 left/upper, 1 centre, 2 right/lower
    };
    using A = Text::Alignment;
    Node* n = root->CreateChild("Label");
    n->SetSizeDelta({600, 400});  // x 120..420, y 380..580
    auto* text = n->AddComponent<Text>();
    text->SetText("88");
    text->fontSize = 60;
    text->color = {0, 0, 0, 1};
    for (Case c : {Case{A::UpperLeft, 0, 0}, Case{A::MiddleCenter, 1, 1}, Case{A::LowerRight, 2, 2},
                   Case{A::UpperRight, 2, 0}, Case{A::LowerLeft, 0, 2}}) {
        SCOPED_TRACE(int(c.alignment));
        text->alignment = c.alignment;
        Ink ink = FindInk(Render(), kGreen);
        ASSERT_GT(ink.count, 0);
        float cx = (ink.minX + ink.maxX) * 0.5f, cy = (ink.minY + ink.maxY) * 0.5f;
        float wantX = std::array<float, 3>{140, 270, 400}[c.column];
        float wantY = std::array<float, 3>{562, 480, 398}[c.row];
        EXPECT_NEAR(cx, wantX, 14);
        EXPECT_NEAR(cy, wantY, 14);
    }
}

TEST_F(RendererTest, LongTextWrapsToTheRectangleWidth) {
    Node* n = root->CreateChild("Message");
    n->SetSizeDelta({400, 600});  // 200 px wide, 300 tall
    auto* text = n->AddComponent<Text>();
    text->SetText("No more moves are left on this table");
    text->fontSize = 40;
    text->color = {0, 0, 0, 1};
    Ink ink = FindInk(Render(), kGreen);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.minX, 170);
    EXPECT_LE(ink.maxX, 370);
    EXPECT_GT(ink.maxY - ink.minY, 30);  // more than one 20 px line
}

TEST_F(RendererTest, TheTextCacheRendersEachLabelOnce) {
    Node* n = root->CreateChild("Label");
    n->SetSizeDelta({400, 200});
    auto* text = n->AddComponent<Text>();
    text->SetText("12:34");
    TextCache& cache = target.renderer()->textCache();
    cache.SetPiecewise(false);
    Render();
    Render();
    EXPECT_EQ(cache.renderCount(), 1);
    text->color = {1, 0, 0, 0.5f};  // tinted at draw time: no new rendering
    Render();
    EXPECT_EQ(cache.renderCount(), 1);
    text->SetText("12:35");
    Render();
    text->fontSize = 50;
    Render();
    EXPECT_EQ(cache.renderCount(), 3);
    text->SetText("12:34");
    text->fontSize = 36;
    Render();
    EXPECT_EQ(cache.renderCount(), 3);
}

// A clock label is drawn from pieces made once (runs of letters, single
// digits): a new second renders at most its new digit, and the picture is
// the one the whole label gives, tinted, at a fraction of a pixel, scaled.
TEST_F(RendererTest, LabelsWithDigitsAreDrawnFromPiecesAsTheWholeWouldBe) {
    Node* n = root->CreateChild("Clock");
    n->SetSizeDelta({400, 60});
    n->SetAnchoredPosition({-33.3f, 41.7f});
    auto* text = n->AddComponent<Text>();
    text->fontSize = 31;
    text->bold = true;
    text->color = {0.9f, 0.2f, 0.1f, 0.8f};
    text->alignment = Text::Alignment::MiddleLeft;
    TextCache& cache = target.renderer()->textCache();
    OffscreenRenderTarget whole(540, 960);
    ASSERT_TRUE(whole.ok());
    whole.renderer()->textCache().SetPiecewise(false);
    int64_t renders = 0;
    for (const char* label : {"Time: 00:07", "Time: 00:08", "Time: 08:07", "Score: 1230"}) {
        SCOPED_TRACE(label);
        text->SetText(label);
        ImageData pieces = Render();
        whole.Render(scene);
        EXPECT_EQ(pieces.rgba, whole.Pixels().rgba) << "the pieces do not make the whole label";
        if (std::string(label) != "Time: 00:07" && std::string(label) != "Score: 1230") {
            EXPECT_EQ(cache.renderCount(), renders) << "the digits all came with the first label";
        }
        renders = cache.renderCount();
        EXPECT_GT(FindInk(pieces, kGreen).count, 100) << "no label drawn";
    }
}

TEST_F(RendererTest, TheTextCacheForgetsLabelsNotDrawnForAWhile) {
    TextCache& cache = target.renderer()->textCache();
    for (int i = 0; i < 5; ++i) ASSERT_NE(cache.Get("label " + std::to_string(i), 20, false, 0, Text::Alignment::MiddleCenter), nullptr);
    for (int frame = 0; frame <= TextCache::kKeepFrames + 64; ++frame) {
        cache.Get("label 0", 20, false, 0, Text::Alignment::MiddleCenter);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.renderCount(), 5);
}

TEST_F(RendererTest, PrepareTellsWhetherThePictureChanged) {
    Image* card = AddImage(root, "Card", {0, 0}, {100, 140});
    card->SetSprite(Solid(kRed));
    Node* n = root->CreateChild("Label");
    n->SetSizeDelta({400, 100});
    auto* text = n->AddComponent<Text>();
    text->SetText("0:01");
    Renderer& r = *target.renderer();
    EXPECT_TRUE(r.Prepare(scene));
    r.Submit();
    EXPECT_FALSE(r.Prepare(scene));
    EXPECT_FALSE(r.Prepare(scene));

    std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"moved a pixel", [&] { card->node()->SetPosition(card->node()->position() + glm::vec3(1, 0, 0)); }},
        {"new text of the same width", [&] { text->SetText("0:02"); }},
        {"recoloured", [&] { card->color = {1, 1, 1, 0.9f}; }},
        {"new sprite", [&] { card->SetSprite(Solid(kRed)); }},
        {"hidden", [&] { card->node()->SetActive(false); }},
    };
    for (auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_TRUE(r.Prepare(scene));
        r.Submit();
        EXPECT_FALSE(r.Prepare(scene));
    }
}

// A frame is built whole only when something it was built from changed;
// a new text alone rebuilds its label, nothing at all keeps the frame. Each
// way, the picture is the one a renderer drawing the scene afresh makes.
TEST_F(RendererTest, AFrameIsKeptOnlyWhileNothingItWasBuiltFromChanged) {
    auto* fader = root->AddComponent<GroupFader>();
    Image* card = AddImage(root, "Card", {-60, 0}, {100, 140});
    card->SetSprite(Solid(kRed));
    Image* panel = AddImage(root, "Panel", {60, 100}, {120, 80});
    panel->SetSprite(Solid(kBlue));
    Node* n = root->CreateChild("Clock");
    n->SetSizeDelta({400, 100});
    n->SetAnchoredPosition({0, -300});
    auto* clock = n->AddComponent<Text>();
    clock->SetText("0:01");
    clock->color = {0, 0, 0, 1};
    Canvas* over = nullptr;
    std::optional<glm::vec4> clearColour;
    Renderer& r = *target.renderer();

    enum class Built { Whole, Labels, Kept };
    struct Case {
        const char* what;
        std::function<void()> change;
        Built built;
    };
    std::vector<Case> cases{
        {"nothing", [] {}, Built::Kept},
        {"a new text", [&] { clock->SetText("0:02"); }, Built::Labels},
        {"the same text again", [&] { clock->SetText("0:02"); }, Built::Kept},
        {"recoloured", [&] { card->color = {1, 1, 1, 0.8f}; }, Built::Whole},
        {"faded in place", [&] { card->color.Edit().a = 0.5f; }, Built::Whole},
        {"tinted", [&] { panel->tint = {0.5f, 0.5f, 0.5f, 1}; }, Built::Whole},
        {"a new sprite", [&] { card->SetSprite(Solid(kYellow)); }, Built::Whole},
        {"sliced", [&] { panel->type = Image::Type::Sliced; }, Built::Whole},
        {"aspect kept", [&] { card->preserveAspect = true; }, Built::Whole},
        {"a bigger font", [&] { clock->fontSize = 48; }, Built::Whole},
        {"bold", [&] { clock->bold = true; }, Built::Whole},
        {"aligned left", [&] { clock->alignment = Text::Alignment::MiddleLeft; }, Built::Whole},
        {"made backdrop", [&] { background->backdrop = true; }, Built::Whole},
        {"moved", [&] { card->node()->SetAnchoredPosition({10, 10}); }, Built::Whole},
        {"scaled", [&] { panel->node()->SetLocalScale({1.5f, 1.5f, 1}); }, Built::Whole},
        {"hidden", [&] { panel->node()->SetActive(false); }, Built::Whole},
        {"shown", [&] { panel->node()->SetActive(true); }, Built::Whole},
        {"disabled", [&] { card->SetEnabled(false); }, Built::Whole},
        {"a fader's alpha", [&] { fader->SetAlpha(0.7f); }, Built::Whole},
        {"a new image", [&] { AddImage(root, "New", {0, 200}, {50, 50})->SetSprite(Solid(kGreen)); }, Built::Whole},
        {"a canvas above", [&] {
             auto node = std::make_unique<Node>("Over");
             over = node->AddComponent<Canvas>();
             over->sortOrder = 1;
             scene.AddRoot(std::move(node));
             over->FitScreen(540, 960);
             AddImage(over->node(), "Dimmer", {0, 0}, {200, 200})->color = {0, 0, 0, 0.5f};
         }, Built::Whole},
        {"it goes below", [&] { over->sortOrder = -1; }, Built::Whole},
        {"a new background colour", [&] {
             clearColour = {0.2f, 0.2f, 0.2f, 1};
             r.SetClearColor(*clearColour);
         }, Built::Whole},
        {"nothing again", [] {}, Built::Kept},
    };
    Render();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Renderer::BuildCounts before = r.buildCounts();
        c.change();
        ImageData kept = Render();
        const Renderer::BuildCounts& after = r.buildCounts();
        EXPECT_EQ(after.whole - before.whole, c.built == Built::Whole ? 1 : 0);
        EXPECT_EQ(after.labels - before.labels, c.built == Built::Labels ? 1 : 0);
        EXPECT_EQ(after.kept - before.kept, c.built == Built::Kept ? 1 : 0);
        OffscreenRenderTarget fresh{540, 960};
        if (clearColour) fresh.renderer()->SetClearColor(*clearColour);
        fresh.Render(scene);
        EXPECT_EQ(kept.rgba, fresh.Pixels().rgba);
    }
}

// Pixels on their way to a texture arrive on another thread, unseen by the
// main one: a frame showing that texture is built whole until they are in.
TEST_F(RendererTest, AFrameWaitingForPixelsIsNotKept) {
    Image* panel = AddImage(root, "Panel", {0, 0}, {200, 200});
    panel->SetSprite(Solid(kBlue));
    Renderer& r = *target.renderer();
    Render();
    std::promise<std::optional<ImageData>> later;
    panel->sprite->texture->SetPending(later.get_future());
    for (int frame = 0; frame < 3; ++frame) {
        const int64_t whole = r.buildCounts().whole;
        EXPECT_COLOUR(Render(), 270, 480, kBlue);
        EXPECT_EQ(r.buildCounts().whole, whole + 1) << "frame " << frame;
    }
    later.set_value(*Painted(8, 8, [](int, int) { return kYellow; })->image());
    EXPECT_COLOUR(Render(), 270, 480, kYellow);
    // Taking them counted as a change: one more frame is built whole, then they are kept.
    const int64_t kept = r.buildCounts().kept;
    Render();
    EXPECT_COLOUR(Render(), 270, 480, kYellow);
    EXPECT_EQ(r.buildCounts().kept, kept + 1);
}

TEST_F(RendererTest, AnUnreadableTextureIsLoggedOnceAndDrawsNothing) {
    Image* broken = AddImage(root, "Broken", {0, 0}, {200, 200});
    broken->SetSprite(Sprite::Whole(Texture::FromFile("/nonexistent/card.png", 16, 16)));
    Image* fine = AddImage(root, "Fine", {100, 0}, {100, 100});
    fine->SetSprite(Solid(kRed));
    Render();
    ImageData img = Render();
    EXPECT_EQ(Log::Count(Renderer::kTextureFailedLine), 1);
    EXPECT_COLOUR(img, 250, 480, kGreen);
    EXPECT_COLOUR(img, 370, 480, kRed);
}

// The first frame decodes the files it shows on worker threads. They draw
// exactly as a file loaded later, and the texture keeps no copy of them.
TEST_F(RendererTest, FilesDecodedAheadForTheFirstFrameDrawAsFilesLoadedLater) {
    fs::path folder = fs::temp_directory_path() / ("klondike-ahead-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    auto painted = Painted(40, 30, [](int x, int y) { return RGB{x * 6, y * 8, (x + y) % 2 ? 250 : 20}; });
    auto png = Images::EncodePng(*painted->image());
    ASSERT_TRUE(png);
    const std::string file = (folder / "icon.png").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());

    auto ahead = Texture::FromFile(file, 40, 30);
    AddImage(root, "Ahead", {-100, 0}, {80, 60})->SetSprite(Sprite::Whole(ahead));
    ImageData first = Render();
    EXPECT_EQ(ahead->image(), nullptr);
    auto later = Texture::FromFile(file, 40, 30);
    AddImage(root, "Later", {100, 0}, {80, 60})->SetSprite(Sprite::Whole(later));
    ImageData second = Render();
    EXPECT_EQ(Log::Count(Renderer::kTextureFailedLine), 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const RGB a = At(second, 150.0f + x, 465.0f + y), b = At(second, 350.0f + x, 465.0f + y);
            ASSERT_EQ(a, b) << "at " << x << "," << y;
            ASSERT_EQ(a, At(first, 150.0f + x, 465.0f + y));
        }
    EXPECT_NE(At(second, 150, 465), At(second, 189, 494));  // the picture, not a plain fill
    fs::remove_all(folder);
}

TEST_F(RendererTest, ATextureDrawsInTwoRenderersAndOutlivesThem) {
    auto sprite = Solid(kRed);
    AddImage(root, "Card", {0, 0}, {100, 100})->SetSprite(sprite);
    {
        OffscreenRenderTarget other(540, 960);
        other.Render(scene);
        EXPECT_COLOUR(other.Pixels(), 270, 480, kRed);
    }
    // The first renderer is gone; its texture handle must not be used or freed twice.
    ImageData img = Render();
    EXPECT_COLOUR(img, 270, 480, kRed);
    {
        OffscreenRenderTarget third(540, 960);
        third.Render(scene);
        EXPECT_COLOUR(third.Pixels(), 270, 480, kRed);
    }
    EXPECT_COLOUR(Render(), 270, 480, kRed);
}

// A release (a new deal asks for one) drops the labels no longer shown and
// keeps the ones on screen, with the digits a score is put together from:
// they are drawn again without being rendered again.
TEST_F(RendererTest, ReleasingUnusedAssetsKeepsWhatIsShown) {
    auto addLabel = [&](const char* name, const char* label, float y) {
        Node* n = root->CreateChild(name);
        n->SetSizeDelta({400, 100});
        n->SetAnchoredPosition({0, y});
        auto* text = n->AddComponent<Text>();
        text->SetText(label);
        text->color = {0, 0, 0, 1};
        return n;
    };
    Node* shown = addLabel("Shown", "Score 0", 100);
    Node* hidden = addLabel("Hidden", "New game?", -100);
    TextCache& cache = target.renderer()->textCache();
    target.renderer()->InstallUnloadHook();
    Render();
    const size_t bothShown = cache.size();
    hidden->SetActive(false);
    Render();
    Resources::UnloadUnusedAssets();
    EXPECT_LT(cache.size(), bothShown) << "the label no longer shown was kept";
    EXPECT_GT(cache.size(), 0u) << "the label on screen was dropped";
    const int64_t renders = cache.renderCount();
    EXPECT_TRUE(target.renderer()->Prepare(scene));  // drawn again after a release
    target.renderer()->Submit();
    EXPECT_GT(FindInk(target.Pixels(), kGreen).count, 0);
    EXPECT_EQ(cache.renderCount(), renders) << "a label on screen was rendered again";
    shown->GetComponent<Text>()->SetText("Score 7");
    Render();
    EXPECT_EQ(cache.renderCount(), renders) << "the digits of a label on screen were dropped";
    hidden->SetActive(true);
    Render();
    EXPECT_GT(cache.renderCount(), renders) << "the dropped label was not rendered when shown again";
}

TEST_F(RendererTest, SavesWhatItDrewAsAPng) {
    AddImage(root, "Card", {0, 0}, {100, 100})->SetSprite(Solid(kRed));
    ImageData drawn = Render();
    fs::path file = fs::temp_directory_path() / ("klondike-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(target.SavePng(file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    fs::remove(file);
    auto decoded = Images::Decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, drawn);
    EXPECT_FALSE(target.SavePng("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(Log::Contains(OffscreenRenderTarget::kSaveFailedLine));
}

// An atlas prepared at the drawn cell size is drawn from those pixels from
// the first frame on (the renderer waits for the worker rather than loading
// the full file), each cell still its own, and asked again at another size it
// changes over once the new pixels are ready.
TEST_F(RendererTest, APreparedAtlasIsDrawnFromItsSmallerPixels) {
    fs::path folder = fs::temp_directory_path() / ("klondike-prepared-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // 13 × 4 cells of 40 × 60, each a colour of its own.
    auto colour = [](int cell) { return RGB{cell * 4, 255 - cell * 4, (cell % 3) * 100}; };
    auto painted = Painted(13 * 40, 4 * 60, [&](int x, int y) { return colour(y / 60 * 13 + x / 40); });
    auto png = Images::EncodePng(*painted->image());
    ASSERT_TRUE(png);
    std::ofstream(folder / "atlas.png", std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    std::string previous = Resources::AssetFolder();
    Resources::SetAssetFolder(folder.string());
    Sprites::Clear();

    Sprites::PrefetchGrid("atlas.png", 13, 4, {20, 30});
    auto cells = Sprites::LoadGrid("atlas.png", 13, 4);
    ASSERT_EQ(cells.size(), 52u);
    // Cell 14 drawn 20 × 30 pixels (40 × 60 units), centred.
    AddImage(root, "Face", {0, 0}, {40, 60})->SetSprite(cells[14]);
    ImageData img = Render();
    const ImageData* pixels = cells[14]->texture->image();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 13 * 20);
    EXPECT_EQ(pixels->height, 4 * 30);
    EXPECT_EQ(cells[14]->texture->width(), 13 * 40);  // regions stay in the file's pixels
    for (auto [dx, dy] : {std::pair{-9, -14}, {0, 0}, {9, 14}}) EXPECT_COLOUR(img, 270 + dx, 480 + dy, colour(14));

    Sprites::PrefetchGrid("atlas.png", 13, 4, {40, 60});
    for (int i = 0; i < 500 && cells[14]->texture->HasPending(); ++i) {
        Render();
        SDL_Delay(2);
    }
    img = Render();
    EXPECT_EQ(cells[14]->texture->image()->width, 13 * 40);
    EXPECT_COLOUR(img, 270, 480, colour(14));

    cells.clear();
    Sprites::Clear();
    Resources::SetAssetFolder(previous);
    fs::remove_all(folder);
}

TEST_F(RendererTest, ACardFaceFromTheAssetsShowsItsOwnCell) {
    std::string assets = KLONDIKE_ASSETS;
    if (!fs::exists(assets + "/faces/set1.png")) GTEST_SKIP() << "no generated card faces in " << assets;
    Resources::SetAssetFolder(assets);
    constexpr int kIndex = 14;  // second row, second column: the region's offset matters
    SDL_Surface* atlas = IMG_Load((assets + "/faces/set1.png").c_str());
    ASSERT_NE(atlas, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(atlas, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(atlas);
    const int cellW = rgba->w / 13, cellH = rgba->h / 4;
    auto face = Sprites::LoadCell("faces/set1.png", 13, 4, kIndex);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->region.width, cellW);
    ASSERT_EQ(face->region.height, cellH);
    // Drawn 256 × 360 pixels (512 × 720 units at factor 0.5), centred: lower
    // left at scene (142, 300); the cell is larger, so each drawn pixel is
    // compared with the cell's pixel under its centre.
    AddImage(root, "Face", {0, 0}, {512, 720})->SetSprite(face);
    ImageData img = Render();

    int matching = 0, samples = 0, light = 0, dark = 0;
    for (int ty = 4; ty < 360; ty += 9)
        for (int tx = 4; tx < 256; tx += 9) {
            const int ax = int((tx + 0.5f) * cellW / 256), ay = int((ty + 0.5f) * cellH / 360);
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + size_t(cellH + ay) * rgba->pitch +
                               size_t(cellW + ax) * 4;
            RGB want{p[0], p[1], p[2]};
            if (p[3] < 250) continue;  // rounded corners show the table
            RGB seen = At(img, 142.5f + tx, 300 + 360 - ty - 0.5f);
            ++samples;
            matching += Near(seen, want, 40);
            light += seen[0] + seen[1] + seen[2] > 600;
            dark += seen[0] + seen[1] + seen[2] < 300;
        }
    SDL_FreeSurface(rgba);
    ASSERT_GT(samples, 500);
    EXPECT_GT(matching, samples * 95 / 100);
    EXPECT_GT(light, samples / 3);  // a white card
    EXPECT_GT(dark, 5);             // with ink on it
}

}  // namespace
}  // namespace engine
