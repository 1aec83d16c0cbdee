#pragma once
#include <string>

#include "Raster.h"

typedef struct _RsvgHandle RsvgHandle;

namespace assetgen {

// One card deck drawn as a single SVG document, in the layout of Debian's
// carddecks (one element per card, "1_club" … "king_spade"), rendered with
// librsvg. Each face is stretched to fill the cell so every set lines up
// with the game's card outline.
class SvgDeck {
public:
    // Throws std::runtime_error when the file is missing or unreadable.
    explicit SvgDeck(const std::string& path);
    ~SvgDeck();
    SvgDeck(const SvgDeck&) = delete;
    SvgDeck& operator=(const SvgDeck&) = delete;

    // The face of suit 0..3 (clubs, diamonds, hearts, spades), rank 1..13, at
    // width × height pixels, straight alpha, into dst at (x, y). Throws when
    // the document lacks the card.
    void RenderInto(Image8& dst, int x, int y, int width, int height, int suit, int rank) const;

private:
    std::string path_;
    RsvgHandle* handle_ = nullptr;
};

// The element id of a card in those decks: "jack_spade", "10_heart".
std::string SvgCardId(int suit, int rank);

}  // namespace assetgen
