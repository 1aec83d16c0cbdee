/*
 * Builds the ordered list of face sets, each a plain style record filled in by a small function.
 * Painted styles mostly start from a shared base and override fields, while deck styles carry just
 * a name and a file.
 */
#include "FaceStyle.h"

namespace assetgen {

namespace {

// Ink is indexed by suit in the order clubs, diamonds, hearts, spades, so the reds are the middle
// two.
void TwoColour(FaceStyle& s, Color black, Color red) {
    s.ink[0] = black;
    s.ink[1] = red;
    s.ink[2] = red;
    s.ink[3] = black;
}

FaceStyle Classic() {
    FaceStyle s;
    s.name = "Classic";
    s.paperTop = Color::Rgb(255, 255, 255);
    s.paperBottom = Color::Rgb(244, 244, 240);
    s.border = Color::Rgb(150, 150, 150);
    TwoColour(s, Color::Rgb(24, 24, 28), Color::Rgb(206, 22, 32));
    return s;
}

FaceStyle LargeIndex() {
    FaceStyle s = Classic();
    s.name = "Large Index";
    s.layout = FaceLayout::LargeIndex;
    // DrawTopIndices starts the rank at y 10, so it ends near 100, just above the 104 px strip a
    // covered card shows.
    s.rankHeight = 90;
    s.suitHeight = 78;
    TwoColour(s, Color::Rgb(16, 16, 20), Color::Rgb(212, 16, 24));
    return s;
}

FaceStyle FourColour() {
    FaceStyle s = Classic();
    s.name = "Four Colour";
    s.ink[0] = Color::Rgb(18, 128, 48);
    s.ink[1] = Color::Rgb(20, 84, 200);
    s.ink[2] = Color::Rgb(206, 22, 32);
    s.ink[3] = Color::Rgb(24, 24, 28);
    return s;
}

FaceStyle HighContrast() {
    FaceStyle s = Classic();
    s.name = "High Contrast";
    s.paperTop = Color::Rgb(255, 250, 196);
    s.paperBottom = Color::Rgb(252, 240, 160);
    s.border = Color::Rgb(0, 0, 0);
    s.borderWidth = 7;
    s.suitFace = FontFace::SansBold;
    s.heavier = 2;
    s.rankHeight = 46;
    // With heavier at 2, the suit starts at 14 + 46 + 2 + 8 = 70 and ends near 101, still inside
    // that strip; raising any of these sizes can push it out.
    s.suitHeight = 31;
    s.courtTint = 0.14f;
    TwoColour(s, Color::Rgb(0, 0, 0), Color::Rgb(200, 0, 0));
    return s;
}

FaceStyle Minimal() {
    FaceStyle s;
    s.name = "Minimal";
    s.layout = FaceLayout::Minimal;
    s.paperTop = s.paperBottom = Color::Rgb(250, 250, 250);
    s.border = Color::Rgb(200, 200, 204);
    s.borderWidth = 1.5f;
    s.rankHeight = 72;
    s.suitHeight = 60;
    TwoColour(s, Color::Rgb(38, 50, 56), Color::Rgb(229, 57, 53));
    return s;
}

// Free decks with real court figures (credited in the README).
FaceStyle Deck(const std::string& name, const std::string& file) {
    FaceStyle s;
    s.name = name;
    // A non-empty svgDeck makes WriteFaceSets render the deck instead of painting, so the colours
    // and sizes here go unused.
    s.svgDeck = file;
    return s;
}

}  // namespace

// Position sets the file number and the line in sets.txt: the first entry becomes set1, so
// inserting or reordering renumbers the later files.
std::vector<FaceStyle> FaceSets() {
    return {Deck("Classic", "svg-standard/standard.svgz"),
            LargeIndex(),
            FourColour(),
            HighContrast(),
            Minimal(),
            Deck("Nicu White", "svg-nicu-white/white.svgz"),
            Deck("Dondorf", "svg-dondorf/dondorf.svgz")};
}

}  // namespace assetgen
