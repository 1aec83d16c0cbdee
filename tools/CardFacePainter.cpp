#include "CardFacePainter.h"

#include <algorithm>
#include <cmath>

#include "CardShape.h"
#include "Noise.h"
#include "PipLayout.h"
#include "Sdf.h"

namespace assetgen {

namespace {

constexpr float kMidX = kCardWidth * 0.5f;
constexpr float kMidY = kCardHeight * 0.5f;

// Classic index column and pip area. A tableau shows only the top ~104 px of
// a covered card, so the corner rank and suit must both end above that line.
constexpr int kIndexLeft = 10;
constexpr int kIndexWidth = 52;
constexpr int kIndexTop = 14;
constexpr int kIndexGap = 8;
// The pip columns keep a clear gap from the index column (which ends at x 62).
constexpr float kPipLeft = 96, kPipRight = 160, kPipTop = 84, kPipBottom = 276;
constexpr float kPipHeight = 42;
constexpr float kAceHeight = 150;

// Stamps m with its top-left at (x, y) and again upside down in the opposite corner.
void StampMirrored(Raster& r, const Mask& m, int x, int y, const Color& c) {
    Stamp(r, m, x, y, c);
    Stamp(r, m.Rotated180(), kCardWidth - x - m.width, kCardHeight - y - m.height, c);
}

}  // namespace

CardFacePainter::CardFacePainter(FontBook& fonts, const FaceStyle& style)
    : fonts_(fonts), style_(style), blank_(PaintBlank()) {}

Color CardFacePainter::PaperAt(float x, float y) const {
    Color c = style_.paperTop.Mix(style_.paperBottom, y / kCardHeight);
    if (style_.paperGrain > 0) {
        const float fibre = FractalNoise(x, y, 3.0f, 3, 77u) - 0.5f;
        c = c.Scaled(1.0f + style_.paperGrain * fibre * 2.0f);
    }
    return c;
}

Raster CardFacePainter::PaintBlank() const {
    Raster r(kCardWidth, kCardHeight);
    const float bw = style_.borderWidth;
    // Border first over the whole card, paper inset inside it: the outer edge
    // is anti-aliased once, so the corners never grow a dark halo.
    FillSdf(r, [](float x, float y) { return CardDistance(x, y); }, style_.border);
    PaintSdf(
        r, [bw](float x, float y) { return CardDistance(x, y, bw); },
        [this](float x, float y) { return PaperAt(x, y); }, Box::Of(r));
    if (style_.doubleFrame)
        FillSdf(r, [bw](float x, float y) { return sdf::Ring(CardDistance(x, y, bw + 4.5f), 1.5f); }, style_.frame);
    return r;
}

Mask CardFacePainter::RankMask(int rank, float height, int maxWidth) {
    Mask m = fonts_.RenderSized(FontFace::SansBold, RankLabel(rank), "K", height);
    if (style_.heavier > 0) m = m.Dilated(style_.heavier);
    // Two digits would crowd the pips; squeeze "10" to the width of one letter.
    if (m.width > maxWidth) m = m.Resized(maxWidth, m.height);
    // J's hook and Q's tail reach below the line: shrink them into the box
    // the suit sign below leaves free, or they run into it.
    const int maxHeight = int(height) + 2 * style_.heavier;
    if (m.height > maxHeight) m = m.Resized(std::max(1, m.width * maxHeight / m.height), maxHeight);
    return m;
}

const Mask& CardFacePainter::SuitMask(int suit, float height) {
    const std::string glyph = SuitGlyph(suit);
    // Each suit is sized by its own ink so ♦ stands as tall as ♠.
    return fonts_.RenderSized(style_.suitFace, glyph, glyph, height);
}

void CardFacePainter::DrawClassicIndices(Raster& r, int suit, int rank) {
    const Color ink = style_.ink[suit];
    const Mask rankMask = RankMask(rank, style_.rankHeight, kIndexWidth);
    const float centre = kIndexLeft + kIndexWidth * 0.5f;
    StampMirrored(r, rankMask, int(std::lround(centre - rankMask.width * 0.5f)), kIndexTop, ink);
    const Mask& suitMask = SuitMask(suit, style_.suitHeight);
    const int suitTop = kIndexTop + int(style_.rankHeight) + style_.heavier + kIndexGap;
    StampMirrored(r, suitMask, int(std::lround(centre - suitMask.width * 0.5f)), suitTop, ink);
}

void CardFacePainter::DrawTopIndices(Raster& r, int suit, int rank, bool mirrored) {
    const Color ink = style_.ink[suit];
    const Mask rankMask = RankMask(rank, style_.rankHeight, 128);
    const Mask& suitMask = SuitMask(suit, style_.suitHeight);
    const int margin = 12;
    const int suitX = kCardWidth - margin - suitMask.width;
    // Rank and suit share one top line, both inside the strip a covering card leaves.
    const int suitY = 10 + int(style_.rankHeight - style_.suitHeight) / 2;
    if (mirrored) {
        StampMirrored(r, rankMask, margin, 10, ink);
        StampMirrored(r, suitMask, suitX, suitY, ink);
    } else {
        Stamp(r, rankMask, margin + 4, 14, ink);
        Stamp(r, suitMask, suitX - 4, suitY + 4, ink);
    }
}

void CardFacePainter::DrawPips(Raster& r, int suit, int rank) {
    const Mask& pip = SuitMask(suit, kPipHeight);
    const Mask flipped = pip.Rotated180();
    for (const Pip& p : PipsFor(rank)) {
        const float cx = kPipLeft + (kPipRight - kPipLeft) * p.x;
        const float cy = kPipTop + (kPipBottom - kPipTop) * p.y;
        StampCentred(r, p.inverted ? flipped : pip, cx, cy, style_.ink[suit]);
    }
}

void CardFacePainter::DrawCourt(Raster& r, int suit, int rank) {
    const Color ink = style_.ink[suit];
    // A tinted frame in the suit's colour holding the court's letter and suit.
    const float hw = 62, hh = 158;
    FillSdf(r, [&](float x, float y) { return sdf::RoundRect(x, y, kMidX, kMidY, hw, hh, 10); },
            ink.WithAlpha(style_.courtTint));
    FillSdf(r, [&](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, kMidX, kMidY, hw, hh, 10), 3.0f); },
            ink.WithAlpha(0.9f));
    FillSdf(r, [&](float x, float y) { return sdf::Ring(sdf::RoundRect(x, y, kMidX, kMidY, hw - 6, hh - 6, 6), 1.2f); },
            ink.WithAlpha(0.45f));
    // One large letter over one large suit sign, not a double-headed figure
    // at half the size: these sets are for reading at a glance, and on a
    // phone the card is some 60 px wide.
    const Mask letter = RankMask(rank, 96, 2 * int(hw) - 20);
    const Mask& suitMask = SuitMask(suit, 92);
    StampCentred(r, letter, kMidX, kMidY - 72, ink);
    StampCentred(r, suitMask, kMidX, kMidY + 72, ink);
}

// The big middle sign of the index-only layouts. Courts show their letter
// there too, so J, Q and K differ at a glance and not only in the corner.
void CardFacePainter::DrawCentre(Raster& r, int suit, int rank, float height, float y) {
    const Color ink = style_.ink[suit];
    if (rank <= 10) {
        StampCentred(r, SuitMask(suit, height), kMidX, y, ink);
        return;
    }
    const Mask letter = RankMask(rank, height * 0.9f, kCardWidth - 60);
    const Mask& sign = SuitMask(suit, height * 0.4f);
    StampCentred(r, letter, kMidX, y - height * 0.25f, ink);
    StampCentred(r, sign, kMidX, y + height * 0.5f, ink);
}

Raster CardFacePainter::Paint(int suit, int rank) {
    Raster r = blank_;
    switch (style_.layout) {
        case FaceLayout::Classic:
            DrawClassicIndices(r, suit, rank);
            if (rank == 1)
                StampCentred(r, SuitMask(suit, kAceHeight), kMidX, kMidY, style_.ink[suit]);
            else if (rank <= 10)
                DrawPips(r, suit, rank);
            else
                DrawCourt(r, suit, rank);
            break;
        case FaceLayout::LargeIndex:
            DrawTopIndices(r, suit, rank, true);
            DrawCentre(r, suit, rank, 104, kMidY);
            break;
        case FaceLayout::Minimal:
            DrawTopIndices(r, suit, rank, false);
            DrawCentre(r, suit, rank, 140, kMidY + 40);
            break;
    }
    return r;
}

}  // namespace assetgen
