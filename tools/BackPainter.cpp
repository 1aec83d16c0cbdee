#include "BackPainter.h"

#include <cmath>
#include <functional>
#include <string>

#include "CardShape.h"
#include "Mask.h"
#include "PipLayout.h"
#include "Sdf.h"

namespace assetgen {

namespace {

using Pattern = std::function<Color(float x, float y)>;

constexpr float kMidX = kCardWidth * 0.5f;
constexpr float kMidY = kCardHeight * 0.5f;

// Distance from u to the nearest multiple of period.
float Periodic(float u, float period) { return std::fabs(u - period * std::round(u / period)); }

// Coverage of a line of width w at distance d, softened by one pixel.
float LineCover(float d, float w) { return Coverage(d - w * 0.5f); }

// The common frame of every back: a thin dark edge, an optional light
// margin, then the pattern inside, all within the card outline.
Raster PaintFramed(const Pattern& pattern, float margin, const Color& marginColour) {
    Raster r(kCardWidth, kCardHeight);
    FillSdf(r, [](float x, float y) { return CardDistance(x, y); }, Color::Rgb(60, 60, 70, 0.9f));
    const float inner = 1.5f;
    FillSdf(r, [=](float x, float y) { return CardDistance(x, y, inner); }, marginColour);
    PaintSdf(r, [=](float x, float y) { return CardDistance(x, y, inner + margin); }, pattern, Box::Of(r));
    return r;
}

Raster BlueLattice() {
    const Color deep = Color::Rgb(20, 58, 128), light = Color::Rgb(32, 86, 176);
    const Color line = Color::Rgb(150, 190, 250);
    return PaintFramed(
        [=](float x, float y) {
            Color c = light.Mix(deep, std::hypot(x - kMidX, y - kMidY) / 220.0f);
            const float d1 = Periodic((x + y) * 0.7071f, 18.0f);
            const float d2 = Periodic((x - y) * 0.7071f, 18.0f);
            c = c.Mix(line, 0.75f * LineCover(std::min(d1, d2), 2.2f));
            // A bead where the lattice strands cross.
            const float bead = std::hypot(d1, d2);
            return c.Mix(Color::Rgb(235, 244, 255), LineCover(bead, 5.0f));
        },
        9.0f, Color::Rgb(246, 246, 246));
}

Raster RedDiamonds() {
    const Color a = Color::Rgb(178, 28, 40), b = Color::Rgb(140, 18, 30);
    const Color gold = Color::Rgb(240, 196, 110);
    const float sx = 20.0f, sy = 30.0f;  // half-diagonals of one diamond
    return PaintFramed(
        [=](float x, float y) {
            // Diamonds are the cells of a grid skewed along both diagonals.
            const float u = (x - kMidX) / sx + (y - kMidY) / sy;
            const float v = (x - kMidX) / sx - (y - kMidY) / sy;
            const bool dark = (int(std::floor(u)) + int(std::floor(v))) & 1;
            Color c = dark ? b : a;
            const float edge = std::min(Periodic(u, 1.0f), Periodic(v, 1.0f)) * sx * 0.8f;
            return c.Mix(gold, 0.8f * LineCover(edge, 1.4f));
        },
        9.0f, Color::Rgb(246, 246, 246));
}

void DrawEmblem(Raster& r, FontBook& fonts, const Color& gold) {
    FillSdf(r, [](float x, float y) { return sdf::Circle(x, y, kMidX, kMidY, 62); }, Color::Rgb(16, 80, 44));
    FillSdf(r, [](float x, float y) { return sdf::Ring(sdf::Circle(x, y, kMidX, kMidY, 62), 4); }, gold);
    FillSdf(r, [](float x, float y) { return sdf::Ring(sdf::Circle(x, y, kMidX, kMidY, 54), 1.5f); }, gold);
    // The four suits around the centre: spade up, heart right, diamond down, club left.
    const float offsets[4][2] = {{-26, 0}, {0, 26}, {26, 0}, {0, -26}};
    for (int suit = 0; suit < 4; ++suit) {
        const Mask& m = fonts.RenderSized(FontFace::Sans, SuitGlyph(suit), SuitGlyph(suit), 30);
        StampCentred(r, m, kMidX + offsets[suit][0], kMidY + offsets[suit][1], gold);
    }
}

Raster GreenEmblem(FontBook& fonts) {
    const Color gold = Color::Rgb(226, 186, 96);
    const Color inner = Color::Rgb(30, 120, 64), outer = Color::Rgb(14, 72, 38);
    Raster r = PaintFramed(
        [=](float x, float y) { return inner.Mix(outer, std::hypot(x - kMidX, (y - kMidY) * 0.8f) / 170.0f); },
        // A light margin, as on the other backs: without it the green card
        // melts into the green table.
        9.0f, Color::Rgb(246, 240, 222));
    FillSdf(r, [](float x, float y) { return sdf::Ring(CardDistance(x, y, 12), 4); }, gold);
    FillSdf(r, [](float x, float y) { return sdf::Ring(CardDistance(x, y, 20), 1.5f); }, gold);
    for (float cx : {34.0f, kCardWidth - 34.0f})
        for (float cy : {34.0f, kCardHeight - 34.0f})
            FillSdf(r, [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy)) * 0.7071f - 7; }, gold);
    DrawEmblem(r, fonts, gold);
    return r;
}

Raster PurpleStripes() {
    const Color top = Color::Rgb(122, 52, 168), bottom = Color::Rgb(44, 14, 76);
    Raster r = PaintFramed(
        [=](float x, float y) {
            const Color c = top.Mix(bottom, y / kCardHeight);
            const float d = Periodic((x - y) * 0.7071f, 26.0f);
            return c.Mix(Color::Rgb(255, 255, 255), 0.10f * LineCover(d, 9.0f));
        },
        0.0f, top);
    FillSdf(r, [](float x, float y) { return sdf::Ring(CardDistance(x, y, 11), 2); }, Color::Rgb(255, 255, 255, 0.55f));
    return r;
}

Raster NavySunburst() {
    const Color navy = Color::Rgb(18, 30, 62), ray = Color::Rgb(34, 52, 100);
    const Color gold = Color::Rgb(236, 190, 90);
    Raster r = PaintFramed(
        [=](float x, float y) {
            // Soft-edged wedges: angular distance to the wedge border, in pixels at this radius.
            const float dx = x - kMidX, dy = y - kMidY, radius = std::hypot(dx, dy);
            const float sector = 2 * sdf::kPi / 24;
            const float t = std::atan2(dy, dx) / sector;
            const float edge = (0.25f - std::fabs(t - std::floor(t) - 0.5f)) * sector * radius;
            return navy.Mix(ray, Coverage(-edge));
        },
        9.0f, Color::Rgb(246, 240, 222));  // light, so the dark card shows on a dark table
    FillSdf(r, [](float x, float y) { return sdf::Ring(CardDistance(x, y, 14), 3); }, gold);
    FillSdf(r, [](float x, float y) { return sdf::Circle(x, y, kMidX, kMidY, 46); }, navy);
    FillSdf(r, [](float x, float y) { return sdf::Ring(sdf::Circle(x, y, kMidX, kMidY, 46), 3); }, gold);
    const auto star = sdf::StarPoints(kMidX, kMidY, 34, 14, 5);
    FillSdf(r, [&](float x, float y) { return sdf::Polygon(x, y, star); }, gold, Box::Around(kMidX, kMidY, 40, 40));
    return r;
}

}  // namespace

void WriteBacks(FontBook& fonts, AssetWriter& out) {
    const Raster backs[] = {BlueLattice(), RedDiamonds(), GreenEmblem(fonts), PurpleStripes(), NavySunburst()};
    int index = 1;
    for (const Raster& back : backs) out.WritePng("backs/back" + std::to_string(index++) + ".png", back);
}

}  // namespace assetgen
