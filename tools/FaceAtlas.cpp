#include "FaceAtlas.h"

#include <future>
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

// The ace of spades (column 0 of the spades row) at half size, the picture the
// shop shows for its set: box-filtered in premultiplied alpha so the rounded
// corners keep clean edges.
Image8 PreviewOf(const Image8& atlas) {
    constexpr int kSpadesRow = 3;
    Image8 preview(kFaceCellWidth / 2, kFaceCellHeight / 2);
    for (int y = 0; y < preview.height; ++y)
        for (int x = 0; x < preview.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    size_t at = (size_t(kSpadesRow * kFaceCellHeight + 2 * y + dy) * size_t(atlas.width) +
                                 size_t(2 * x + dx)) * 4;
                    float alpha = atlas.rgba[at + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += atlas.rgba[at + c] * alpha;
                    sum[3] += alpha;
                }
            uint8_t* out = &preview.rgba[(size_t(y) * size_t(preview.width) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) out[c] = uint8_t(sum[3] > 0 ? sum[c] / sum[3] + 0.5f : 0);
            out[3] = uint8_t(sum[3] / 4 * 255 + 0.5f);
        }
    return preview;
}

std::string PreviewFile(int index) { return "faces/preview" + std::to_string(index) + ".png"; }

}  // namespace

void WriteFaceSets(FontBook& fonts, AssetWriter& out, const std::string& deckFolder) {
    std::string names;
    int index = 1;
    for (const FaceStyle& style : FaceSets()) {
        const std::string preview = PreviewFile(index);
        const std::string file = "faces/set" + std::to_string(index++) + ".png";
        names += style.name + "\n";
        if (style.svgDeck.empty()) {
            Image8 atlas = PaintAtlas(fonts, style);
            out.WritePng(preview, PreviewOf(atlas));
            out.WritePng(file, std::move(atlas));
            continue;
        }
        // Opened here so a missing deck fails the build at once; the slow
        // rendering runs on a worker beside the painted sets, once for both files.
        auto deck = std::make_shared<SvgDeck>(deckFolder + "/" + style.svgDeck);
        std::shared_future<Image8> atlas = std::async(std::launch::async, [deck] { return RenderAtlas(*deck); });
        out.WriteLater(preview, [atlas] { return EncodePng(PreviewOf(atlas.get())); });
        out.WriteLater(file, [atlas] { return EncodePng(atlas.get()); });
    }
    out.WriteText("faces/sets.txt", names);
}

}  // namespace assetgen
