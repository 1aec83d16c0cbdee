#pragma once
#include <map>
#include <string>
#include <tuple>

#include "Mask.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

enum class FontFace { Sans, SansBold };

// The DejaVu faces located through fontconfig, and a cache of rendered text.
// Painting the same rank or pip on hundreds of cards renders it only once.
class FontBook {
public:
    // Throws std::runtime_error when a face is missing or SDL_ttf fails.
    FontBook();
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The text's coverage at a point size, trimmed to the ink.
    const Mask& Render(FontFace face, int pt, const std::string& utf8);
    // The point size at which ref's ink is closest to height pixels tall.
    int SizeForInkHeight(FontFace face, const std::string& ref, float height);
    // Render at the size where ref reaches height: ranks share "K"'s size,
    // so "Q"'s tail and "J"'s width keep their natural proportions.
    const Mask& RenderSized(FontFace face, const std::string& utf8, const std::string& ref, float height);

private:
    static std::string Locate(const char* pattern);
    Mask RenderUncached(FontFace face, int pt, const std::string& utf8);

    TTF_Font* fonts_[2] = {nullptr, nullptr};
    std::map<std::tuple<int, int, std::string>, Mask> masks_;
    std::map<std::tuple<int, std::string, int>, int> sizes_;
};

}  // namespace assetgen
