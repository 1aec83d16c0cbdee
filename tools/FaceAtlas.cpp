#include "FaceAtlas.h"

#include <string>

#include "CardFacePainter.h"
#include "CardShape.h"
#include "FaceStyle.h"

namespace assetgen {

namespace {

constexpr int kRanks = 13;
constexpr int kSuits = 4;

Image8 PaintAtlas(FontBook& fonts, const FaceStyle& style) {
    CardFacePainter painter(fonts, style);
    Image8 atlas(kRanks * kCardWidth, kSuits * kCardHeight);
    for (int suit = 0; suit < kSuits; ++suit)
        for (int rank = 1; rank <= kRanks; ++rank)
            painter.Paint(suit, rank).CopyTo(atlas, (rank - 1) * kCardWidth, suit * kCardHeight);
    return atlas;
}

}  // namespace

void WriteFaceSets(FontBook& fonts, AssetWriter& out) {
    std::string names;
    int index = 1;
    for (const FaceStyle& style : FaceSets()) {
        out.WritePng("faces/set" + std::to_string(index++) + ".png", PaintAtlas(fonts, style));
        names += style.name + "\n";
    }
    out.WriteText("faces/sets.txt", names);
}

}  // namespace assetgen
