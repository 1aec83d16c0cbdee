#pragma once
#include <vector>

#include <SDL.h>

namespace engine {

// The opaque middle of a piece of art, as two bands that cross: the rows
// opaque from one column to another and the columns opaque from one row to
// another (of a card with rounded corners, everything but the corners and a
// soft edge). Copied unblended, those pixels are what blending them would
// give, and they hide whatever lies below.
struct OpaqueMiddle {
    SDL_Rect rows{};     // empty: no opaque middle
    SDL_Rect columns{};  // may be empty when rows is not

    bool empty() const { return rows.w <= 0 || rows.h <= 0; }
    // The middle of ARGB pixels (w × h, row by row); empty when no row has
    // an opaque run.
    static OpaqueMiddle Find(const std::vector<Uint32>& argb, int w, int h);
    // The middle moved by (dx, dy).
    OpaqueMiddle Moved(int dx, int dy) const;
    // The art's w × h pixels split into the parts copied unblended (the
    // middle, without overlap) and the see-through frame around it, blended.
    void Split(int w, int h, std::vector<SDL_Rect>& unblended, std::vector<SDL_Rect>& blended,
               std::vector<SDL_Rect>& scratch) const;
};

}  // namespace engine
