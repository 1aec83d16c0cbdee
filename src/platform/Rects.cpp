/*
 * Integer rectangle arithmetic on half-open edges, in which CutOut relies on Overlap to clip the
 * hole to each piece before splitting what remains.
 */
#include "platform/Rects.h"

#include <algorithm>

namespace engine {

bool Rects::Overlap(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    // Touching edges do not count: spans 0..10 and 10..20 give left = right = 10.
    if (right <= left || bottom <= top) return false;
    out = {left, top, right - left, bottom - top};
    return true;
}

bool Rects::Inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

void Rects::CutOut(std::vector<SDL_Rect>& pieces, const SDL_Rect& hole, std::vector<SDL_Rect>& scratch) {
    scratch.clear();
    for (const SDL_Rect& r : pieces) {
        SDL_Rect in;
        if (!Overlap(r, hole, in)) {
            scratch.push_back(r);
            continue;
        }
        const int right = r.x + r.w, bottom = r.y + r.h, inRight = in.x + in.w, inBottom = in.y + in.h;
        // Rows take the full width and columns only the overlap's height, so corners are not
        // covered twice: {0,0,10,10} minus {3,4,2,2} leaves {0,0,10,4}, {0,6,10,4}, {0,4,3,2},
        // {5,4,5,2}.
        if (in.y > r.y) scratch.push_back({r.x, r.y, r.w, in.y - r.y});
        if (inBottom < bottom) scratch.push_back({r.x, inBottom, r.w, bottom - inBottom});
        if (in.x > r.x) scratch.push_back({r.x, in.y, in.x - r.x, in.h});
        if (inRight < right) scratch.push_back({inRight, in.y, right - inRight, in.h});
    }
    // Swapping keeps both buffers' capacity for the next call; scratch must be a different vector
    // from pieces.
    pieces.swap(scratch);
}

}  // namespace engine
