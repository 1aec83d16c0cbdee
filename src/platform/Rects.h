#pragma once
#include <vector>

#include <SDL.h>

namespace engine {

// Pixel rectangles as the drawing needs them: what is left of one once
// others are cut out of it, as rectangles that do not overlap.
class Rects {
public:
    // Cuts the hole out of every piece: each becomes up to four (the rows
    // above and below the hole, the columns beside it). scratch is reused.
    static void CutOut(std::vector<SDL_Rect>& pieces, const SDL_Rect& hole, std::vector<SDL_Rect>& scratch);
    // The overlap of a and b; false (out untouched) when they do not overlap.
    static bool Overlap(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out);
    // a lies wholly inside b.
    static bool Inside(const SDL_Rect& a, const SDL_Rect& b);
    static long Area(const SDL_Rect& r) { return long(r.w) * long(r.h); }
};

}  // namespace engine
