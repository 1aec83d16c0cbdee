#include "UiPainter.h"

#include "CardShape.h"
#include "Sdf.h"

namespace assetgen {

namespace {

const Color kWhite = Color::Rgb(255, 255, 255);

Raster RoundedSquare(int size, float radius) {
    Raster r(size, size);
    const float h = size * 0.5f;
    FillSdf(r, [=](float x, float y) { return sdf::RoundRect(x, y, h, h, h, h, radius); }, kWhite);
    return r;
}

// Drawn as it is, untinted: a faint outline under the cards. Its faintness is
// in the picture, as SDL's software renderer blends a tinted copy several
// times slower than a plain one, and slots are drawn again under every card
// that moves over them.
Raster Slot() {
    constexpr float kFaintness = 0.35f;
    Raster r(kCardWidth, kCardHeight);
    FillSdf(r, [](float x, float y) { return CardDistance(x, y); }, kWhite.WithAlpha(0.10f));
    FillSdf(r, [](float x, float y) { return sdf::Ring(CardDistance(x, y, 4), 5); }, kWhite.WithAlpha(0.55f));
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) r.Attenuate(x, y, kFaintness);
    return r;
}

}  // namespace

void WriteUiShapes(AssetWriter& out) {
    out.WritePng("ui/panel.png", RoundedSquare(96, 24));
    out.WritePng("ui/button.png", RoundedSquare(64, 16));
    out.WritePng("ui/slot.png", Slot());
}

}  // namespace assetgen
