#pragma once
#include <string>
#include <vector>

#include "FontBook.h"
#include "Raster.h"

namespace assetgen {

// Where the rank and suit go and what fills the middle of the card.
enum class FaceLayout {
    Classic,     // corner indices, pips, framed courts, big ace
    LargeIndex,  // huge corner rank and suit, one centre suit
    Minimal,     // one big rank and suit at the top, one centre suit
};

// Everything that tells one face set from another; the painter is shared.
struct FaceStyle {
    std::string name;  // the display name in "faces/sets.txt"
    // A deck from Debian's carddecks folder ("svg-dondorf/dondorf.svgz") that
    // supplies the whole set, court figures included; empty: painted by us.
    std::string svgDeck;
    FaceLayout layout = FaceLayout::Classic;
    Color paperTop, paperBottom;
    float paperGrain = 0.0f;  // strength of the paper-fibre noise
    Color border;
    float borderWidth = 2.0f;
    bool doubleFrame = false;  // a second thin line just inside the border
    Color frame;
    Color ink[4];  // per suit: clubs, diamonds, hearts, spades
    FontFace suitFace = FontFace::Sans;
    int heavier = 0;  // extra stroke thickness (pixels) for ranks and court letters
    float rankHeight = 48;  // ink height of the corner rank
    float suitHeight = 32;  // ink height of the corner suit
    float courtTint = 0.08f;  // alpha of the suit colour inside a court frame
};

// The seven sets, in "faces/setN.png" order.
std::vector<FaceStyle> FaceSets();

}  // namespace assetgen
