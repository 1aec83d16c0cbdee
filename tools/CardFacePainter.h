#pragma once
#include "FaceStyle.h"
#include "FontBook.h"
#include "Mask.h"
#include "Raster.h"

namespace assetgen {

// Paints the 52 faces of one set. The blank card (paper, border, frame) is
// painted once and copied for every face.
class CardFacePainter {
public:
    CardFacePainter(FontBook& fonts, const FaceStyle& style);

    // One kCardWidth × kCardHeight face; suit 0..3 (clubs, diamonds, hearts, spades), rank 1..13.
    Raster Paint(int suit, int rank);

private:
    Raster PaintBlank() const;
    Color PaperAt(float x, float y) const;

    void DrawClassicIndices(Raster& r, int suit, int rank);
    void DrawTopIndices(Raster& r, int suit, int rank, bool mirrored);
    void DrawPips(Raster& r, int suit, int rank);
    void DrawCourt(Raster& r, int suit, int rank);
    void DrawCentre(Raster& r, int suit, int rank, float height, float y);

    Mask RankMask(int rank, float height, int maxWidth);
    const Mask& SuitMask(int suit, float height);

    FontBook& fonts_;
    FaceStyle style_;
    Raster blank_;
};

}  // namespace assetgen
