#include <array>

#include "platform/OffscreenRenderTarget.h"
#include "platform/Screen.h"
#include "platform/Sprites.h"
#include "support/GameFixture.h"

namespace {

// A frame of the dealt table drawn by the software renderer, checked for what
// a player sees: the table's colour around the piles, readable faces on the
// columns, backs on the face-down cards, the top bar's labels.
class RenderTest : public GameFixture, public ::testing::WithParamInterface<std::array<int, 2>> {
protected:
    struct Colour {
        float r = 0, g = 0, b = 0;
        float brightness() const { return (r + g + b) / 3; }
        float distance(const Colour& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
    };

    void Draw() {
        engine::OffscreenRenderTarget target(engine::Screen::width(), engine::Screen::height());
        ASSERT_TRUE(target.ok());
        target.Render(game->scene());
        picture = target.Pixels();
        ASSERT_EQ(picture.width, engine::Screen::width());
    }
    Colour At(int x, int y) const {
        const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The mean colour of a scene rectangle (origin bottom left), shrunk by a margin.
    Colour Mean(engine::Rect r, float margin = 3) const {
        Colour sum;
        int n = 0;
        int top = picture.height - int(r.y + r.height);
        for (int y = top + int(margin); y < top + int(r.height - margin); ++y)
            for (int x = int(r.x + margin); x < int(r.x + r.width - margin); ++x, ++n) {
                Colour c = At(x, y);
                sum.r += c.r, sum.g += c.g, sum.b += c.b;
            }
        return n ? Colour{sum.r / n, sum.g / n, sum.b / n} : Colour{};
    }
    float Brightest(engine::Rect r) const {
        float best = 0;
        int top = picture.height - int(r.y + r.height);
        for (int y = std::max(0, top); y < std::min(picture.height, top + int(r.height)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(picture.width, int(r.x + r.width)); ++x)
                best = std::max(best, At(x, y).brightness());
        return best;
    }

    engine::ImageData picture;
};

TEST_P(RenderTest, APlayerSeesTheTableTheCardsAndTheTopBar) {
    auto [width, height] = GetParam();
    StartGame("", width, height);
    ASSERT_TRUE(Settle());
    Step(3);
    Draw();
    auto probe = Probe();

    // The table's colour just below the top bar at both sides, and along the
    // side edges further down: the green of the table, no card, no panel.
    engine::Node* bar = game->scene().Find("Strip");
    ASSERT_TRUE(bar);
    engine::Rect strip = klondike::TableProbe::SceneRect(*bar);
    int below = height - int(strip.y) + 4;
    for (auto [x, y] : std::array<std::array<int, 2>, 4>{{{3, below}, {width - 4, below}, {3, height / 2}, {width - 4, height / 2}}}) {
        Colour c = At(x, y);
        EXPECT_GT(c.g, c.r + 0.05f) << x << "," << y;
        EXPECT_GT(c.g, c.b) << x << "," << y;
    }

    // Each column's face-up top card shows a face: mostly white, with the
    // ink of its index and pips.
    for (int i = 1; i <= 7; ++i) {
        auto cards = probe.CardsIn(Pile("Tableau" + std::to_string(i)));
        ASSERT_EQ(cards.size(), size_t(i));
        klondike::Card* top = cards.back();
        ASSERT_FALSE(top->isReversed());
        engine::Rect r = klondike::TableProbe::SceneRect(*top->node());
        Colour face = Mean(r);
        // Court figures are painted in full colour, so they read darker.
        const bool court = top->cardID % 13 >= 10;
        EXPECT_GT(face.brightness(), court ? 0.5f : 0.7f) << "column " << i << ": " << klondike::CardCodes::Of(*top);
        EXPECT_LT(face.brightness(), 0.98f) << "column " << i << " shows a blank card";
        // A face-down card's visible strip looks unlike any face.
        if (i > 1) {
            engine::Rect under = klondike::TableProbe::SceneRect(*cards[i - 2]->node());
            engine::Rect strip{under.x, r.y + r.height, under.width, under.y + under.height - (r.y + r.height)};
            ASSERT_GT(strip.height, 8.0f);
            EXPECT_GT(Mean(strip, 2).distance(face), 0.3f) << "column " << i << ": the back looks like a face";
        }
    }
    // The stock shows a back too.
    EXPECT_LT(Mean(klondike::TableProbe::SceneRect(*Pile("Stock"))).brightness(), 0.7f);

    // The top bar's four labels: white text in each of its quarters.
    for (int q = 0; q < 4; ++q) {
        engine::Rect quarter{strip.x + strip.width * q / 4, strip.y, strip.width / 4, strip.height};
        EXPECT_GT(Brightest(quarter), 0.85f) << "no label in quarter " << q;
    }
}

// The chosen face set and back are drawn from pixels made at the size the
// cards are drawn (not the file's), and made again when a new window size
// changes it.
TEST_P(RenderTest, FacesAndBackAreMadeAtTheSizeTheCardsAreDrawn) {
    auto [width, height] = GetParam();
    StartGame("", width, height);
    ASSERT_TRUE(Settle());
    struct Art {
        const char* file;
        int columns, rows;
        std::shared_ptr<engine::Texture> texture;
        int smallWidth = 0;
    };
    std::vector<Art> arts{{"faces/set1.png", 13, 4, nullptr}, {"backs/back1.png", 1, 1, nullptr}};
    for (Art& art : arts) {
        art.texture = engine::Sprites::LoadTexture(art.file);
        ASSERT_TRUE(art.texture) << art.file;
    }
    auto expectMadeAtDrawnSize = [&] {
        auto cards = Probe().CardsIn(Pile("Tableau7"));
        ASSERT_FALSE(cards.empty());
        engine::Rect drawn = klondike::TableProbe::SceneRect(*cards.back()->node());
        for (Art& art : arts) {
            SCOPED_TRACE(art.file);
            art.texture->TakePending(/*wait=*/true);
            ASSERT_NE(art.texture->image(), nullptr);
            EXPECT_NEAR(art.texture->image()->width, art.columns * drawn.width, art.columns);
            EXPECT_NEAR(art.texture->image()->height, art.rows * drawn.height, art.rows);
            EXPECT_LT(art.texture->image()->width, art.texture->width());
        }
    };
    expectMadeAtDrawnSize();
    for (Art& art : arts) art.smallWidth = art.texture->image() ? art.texture->image()->width : 0;
    game->Resize(width * 2, height * 2);
    Step(3);
    expectMadeAtDrawnSize();
    for (const Art& art : arts) EXPECT_GT(art.texture->image()->width, art.smallWidth * 3 / 2) << art.file;
    Draw();  // and the frame draws from them
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, RenderTest,
                         ::testing::Values(std::array<int, 2>{540, 960}, std::array<int, 2>{960, 540}));

}  // namespace
