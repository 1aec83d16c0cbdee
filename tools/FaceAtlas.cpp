#include "FaceAtlas.h"

#include <memory>
#include <string>

#include "CardFacePainter.h"
#include "CardShape.h"
#include "FaceStyle.h"
#include "PngEncoder.h"
#include "SvgDeck.h"

namespace assetgen {

namespace {

constexpr int kRanks = 13;
constexpr int kSuits = 4;

// Our painter works on the kCardWidth × kCardHeight outline; its faces are
// resampled into the cell.
Image8 PaintAtlas(FontBook& fonts, const FaceStyle& style) {
    CardFacePainter painter(fonts, style);
    Image8 atlas(kRanks * kFaceCellWidth, kSuits * kFaceCellHeight);
    for (int suit = 0; suit < kSuits; ++suit)
        for (int rank = 1; rank <= kRanks; ++rank)
            painter.Paint(suit, rank)
                .Resampled(kFaceCellWidth, kFaceCellHeight)
                .CopyTo(atlas, (rank - 1) * kFaceCellWidth, suit * kFaceCellHeight);
    return atlas;
}

Image8 RenderAtlas(const SvgDeck& deck) {
    Image8 atlas(kRanks * kFaceCellWidth, kSuits * kFaceCellHeight);
    for (int suit = 0; suit < kSuits; ++suit)
        for (int rank = 1; rank <= kRanks; ++rank)
            deck.RenderInto(atlas, (rank - 1) * kFaceCellWidth, suit * kFaceCellHeight, kFaceCellWidth,
                            kFaceCellHeight, suit, rank);
    return atlas;
}

}  // namespace

void WriteFaceSets(FontBook& fonts, AssetWriter& out, const std::string& deckFolder) {
    std::string names;
    int index = 1;
    for (const FaceStyle& style : FaceSets()) {
        const std::string file = "faces/set" + std::to_string(index++) + ".png";
        names += style.name + "\n";
        if (style.svgDeck.empty()) {
            out.WritePng(file, PaintAtlas(fonts, style));
            continue;
        }
        // Opened here so a missing deck fails the build at once; the slow
        // rendering runs on a worker beside the painted sets.
        auto deck = std::make_shared<SvgDeck>(deckFolder + "/" + style.svgDeck);
        out.WriteLater(file, [deck] { return EncodePng(RenderAtlas(*deck)); });
    }
    out.WriteText("faces/sets.txt", names);
}

}  // namespace assetgen
