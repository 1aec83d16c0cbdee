#include "FaceStyle.h"

namespace assetgen {

namespace {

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

FaceStyle Dark() {
    FaceStyle s = Classic();
    s.name = "Dark";
    s.paperTop = Color::Rgb(44, 48, 58);
    s.paperBottom = Color::Rgb(28, 31, 38);
    s.border = Color::Rgb(96, 104, 120);
    s.courtTint = 0.12f;
    TwoColour(s, Color::Rgb(238, 238, 238), Color::Rgb(255, 112, 112));
    return s;
}

FaceStyle Retro() {
    FaceStyle s = Classic();
    s.name = "Retro";
    s.paperTop = Color::Rgb(246, 234, 206);
    s.paperBottom = Color::Rgb(234, 216, 178);
    s.paperGrain = 0.05f;
    s.border = Color::Rgb(107, 74, 46);
    s.doubleFrame = true;
    s.frame = Color::Rgb(107, 74, 46, 0.8f);
    s.courtTint = 0.10f;
    TwoColour(s, Color::Rgb(62, 42, 28), Color::Rgb(142, 27, 27));
    return s;
}

}  // namespace

std::vector<FaceStyle> FaceSets() {
    return {Classic(), LargeIndex(), FourColour(), HighContrast(), Minimal(), Dark(), Retro()};
}

}  // namespace assetgen
