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

Raster Slot() {
    Raster r(kCardWidth, kCardHeight);
    FillSdf(r, [](float x, float y) { return CardDistance(x, y); }, kWhite.WithAlpha(0.10f));
    FillSdf(r, [](float x, float y) { return sdf::Ring(CardDistance(x, y, 4), 5); }, kWhite.WithAlpha(0.55f));
    return r;
}

}  // namespace

void WriteUiShapes(AssetWriter& out) {
    out.WritePng("ui/panel.png", RoundedSquare(96, 24));
    out.WritePng("ui/button.png", RoundedSquare(64, 16));
    out.WritePng("ui/slot.png", Slot());
}

}  // namespace assetgen
