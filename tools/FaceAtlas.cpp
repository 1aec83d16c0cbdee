#include "FaceAtlas.h"

#include <algorithm>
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

// The atlas with every factor × factor block averaged into one pixel (colour
// weighted by alpha, so transparent corners do not darken the edges). The
// cells are multiples of the factors, so no block straddles two cells.
Image8 Reduced(const Image8& atlas, int factor) {
    static_assert(kFaceCellWidth % 4 == 0 && kFaceCellHeight % 4 == 0, "cells must divide by the reductions");
    Image8 out(atlas.width / factor, atlas.height / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const uint8_t* p = &atlas.rgba[(size_t(y * factor + j) * atlas.width + x * factor + i) * 4];
                    const float w = p[3];
                    r += w * p[0], g += w * p[1], b += w * p[2], a += w;
                }
            uint8_t* d = &out.rgba[(size_t(y) * out.width + x) * 4];
            // Fully transparent pixels stay black, so the output is the same from run to run.
            d[0] = a > 0 ? uint8_t(r / a + 0.5f) : 0;
            d[1] = a > 0 ? uint8_t(g / a + 0.5f) : 0;
            d[2] = a > 0 ? uint8_t(b / a + 0.5f) : 0;
            d[3] = uint8_t(a / float(factor * factor) + 0.5f);
        }
    return out;
}

// "faces/set1.png", 2 -> "faces/set1_div2.png": the names the game looks for
// beside an atlas (engine::Sprites::PrefetchGrid).
std::string ReducedName(const std::string& file, int factor) {
    return file.substr(0, file.size() - 4) + "_div" + std::to_string(factor) + ".png";
}


// The ace of spades (column 0 of the spades row) cut from the half-size
// atlas: the picture the shop shows for its set.
Image8 PreviewOf(const Image8& half) {
    constexpr int kSpadesRow = 3;
    Image8 preview(kFaceCellWidth / 2, kFaceCellHeight / 2);
    for (int y = 0; y < preview.height; ++y) {
        const uint8_t* from = &half.rgba[size_t(kSpadesRow * preview.height + y) * size_t(half.width) * 4];
        std::copy(from, from + size_t(preview.width) * 4, &preview.rgba[size_t(y) * size_t(preview.width) * 4]);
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
            Image8 half = Reduced(atlas, 2);
            out.WritePng(preview, PreviewOf(half));
            out.WritePng(ReducedName(file, 2), std::move(half));
            out.WritePng(ReducedName(file, 4), Reduced(atlas, 4));
            out.WritePng(file, std::move(atlas));
            continue;
        }
        // Opened here so a missing deck fails the build at once; the slow
        // rendering runs on a worker beside the painted sets, once for the
        // atlas, its reduced copies and the preview.
        auto deck = std::make_shared<SvgDeck>(deckFolder + "/" + style.svgDeck);
        auto atlas = std::async(std::launch::async, [deck] { return RenderAtlas(*deck); }).share();
        auto half = std::async(std::launch::deferred, [atlas] { return Reduced(atlas.get(), 2); }).share();
        out.WriteLater(file, [atlas] { return EncodePng(atlas.get()); });
        out.WriteLater(ReducedName(file, 2), [half] { return EncodePng(half.get()); });
        out.WriteLater(ReducedName(file, 4), [atlas] { return EncodePng(Reduced(atlas.get(), 4)); });
        out.WriteLater(preview, [half] { return EncodePng(PreviewOf(half.get())); });
    }
    out.WriteText("faces/sets.txt", names);
}

}  // namespace assetgen
