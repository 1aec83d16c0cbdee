/*
 * Finds the two DejaVu faces through fontconfig, opens them with SDL_ttf and turns text into
 * trimmed coverage masks. Sized requests first search for the point size that gives a reference
 * string the wanted ink height, then render at that size. Masks and found sizes are kept in two
 * maps for the life of the object, and the size search fills the mask cache as it goes.
 */
#include "FontBook.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace assetgen {

namespace {

// Returns a copy, because the string fontconfig hands out belongs to the pattern and dies with it.
// A missing property gives an empty string.
std::string MatchString(FcPattern* match, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

}  // namespace

std::string FontBook::Locate(const char* pattern) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    std::string file, family;
    if (match) {
        file = MatchString(match, FC_FILE);
        family = MatchString(match, FC_FAMILY);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    // fontconfig always answers with something; a substitute would lack the
    // suit symbols or change every metric, so only DejaVu itself will do.
    if (file.empty() || family != "DejaVu Sans")
        throw std::runtime_error(std::string("font not found: ") + pattern + " (got '" + family + "')");
    return file;
}

FontBook::FontBook() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    // The order must follow FontFace, whose value indexes fonts_: Sans is 0, SansBold is 1.
    const char* patterns[2] = {"DejaVu Sans:weight=regular:width=100", "DejaVu Sans:weight=bold:width=100"};
    for (int i = 0; i < 2; ++i) {
        const std::string path = Locate(patterns[i]);
        fonts_[i] = TTF_OpenFont(path.c_str(), 64);
        if (!fonts_[i]) throw std::runtime_error("cannot open " + path + ": " + TTF_GetError());
        TTF_SetFontHinting(fonts_[i], TTF_HINTING_LIGHT);
    }
}

FontBook::~FontBook() {
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

Mask FontBook::RenderUncached(FontFace face, int pt, const std::string& utf8) {
    TTF_Font* font = fonts_[int(face)];
    // Both the size and the font handle are shared by every render, so the size is set again each
    // time.
    if (TTF_SetFontSize(font, pt) != 0) throw std::runtime_error(std::string("TTF_SetFontSize: ") + TTF_GetError());
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) throw std::runtime_error("cannot render '" + utf8 + "': " + TTF_GetError());
    // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any platform. The
    // text is drawn in white and its alpha alone carries the coverage.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) throw std::runtime_error(std::string("SDL_ConvertSurfaceFormat: ") + SDL_GetError());
    Mask m(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) m.a[size_t(y) * s->w + x] = row[x * 4 + 3] / 255.0f;
    }
    SDL_FreeSurface(s);
    return m.Trimmed();
}

const Mask& FontBook::Render(FontFace face, int pt, const std::string& utf8) {
    const auto key = std::make_tuple(int(face), pt, utf8);
    auto it = masks_.find(key);
    // Map nodes don't move on insertion and nothing here erases them, so the returned reference
    // holds as long as the FontBook.
    if (it == masks_.end()) it = masks_.emplace(key, RenderUncached(face, pt, utf8)).first;
    return it->second;
}

int FontBook::SizeForInkHeight(FontFace face, const std::string& ref, float height) {
    // Heights are keyed in sixteenths of a pixel: 48.0 and 48.02 both become 768 and share one
    // result.
    const auto key = std::make_tuple(int(face), ref, int(std::lround(height * 16)));
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    // Ink height is close to linear in the point size; one probe gets near,
    // then a short walk settles the hinting's rounding.
    constexpr int kProbe = 100;
    // At least 1, so a reference without ink can't cause a division by zero. If the probe is 73
    // pixels tall and 48 are wanted, the walk starts at 100 * 48 / 73, rounded to 66.
    const int probeHeight = std::max(1, Render(face, kProbe, ref).height);
    int pt = std::max(4, int(std::lround(kProbe * height / probeHeight)));
    // The walk moves only while the error strictly shrinks, so a tie ends it, and it never steps
    // down below 4 points.
    auto error = [&](int p) { return std::fabs(Render(face, p, ref).height - height); };
    while (pt > 4 && error(pt - 1) < error(pt)) --pt;
    while (error(pt + 1) < error(pt)) ++pt;
    sizes_[key] = pt;
    return pt;
}

const Mask& FontBook::RenderSized(FontFace face, const std::string& utf8, const std::string& ref, float height) {
    return Render(face, SizeForInkHeight(face, ref, height), utf8);
}

}  // namespace assetgen
