#include "platform/OpaqueMiddle.h"

#include <algorithm>

#include "platform/Rects.h"

namespace engine {

namespace {
// The largest band of rows that are opaque from one column to another, over
// the fewest see-through columns at the sides (the rows between a card's
// rounded corners; a soft edge a pixel wide stays outside). Empty when no
// row has such a run. at(x, y) is the alpha of a pixel.
template <typename Alpha>
SDL_Rect OpaqueRows(int w, int h, Alpha at) {
    constexpr int kNone = 1 << 30;
    std::vector<int> left(size_t(h), kNone), right(size_t(h), 0), inset(size_t(h), kNone);
    for (int y = 0; y < h; ++y) {
        auto opaque = [&](int x) { return at(x, y) == 255; };
        int l = 0, r = w;
        while (l < w && !opaque(l)) ++l;
        while (r > l && !opaque(r - 1)) --r;
        bool solid = l < r;
        for (int x = l; solid && x < r; ++x) solid = opaque(x);
        if (!solid) continue;
        left[size_t(y)] = l, right[size_t(y)] = r, inset[size_t(y)] = std::max(l, w - r);
    }
    if (h <= 0) return {};
    const int least = *std::min_element(inset.begin(), inset.end());
    if (least >= kNone) return {};
    int bestTop = 0, bestRows = 0;
    for (int y = 0; y < h;) {
        if (inset[size_t(y)] != least) {
            ++y;
            continue;
        }
        int top = y;
        while (y < h && inset[size_t(y)] == least) ++y;
        if (y - top > bestRows) bestTop = top, bestRows = y - top;
    }
    int l = 0, r = w;
    for (int y = bestTop; y < bestTop + bestRows; ++y) l = std::max(l, left[size_t(y)]), r = std::min(r, right[size_t(y)]);
    if (l >= r) return {};
    return {l, bestTop, r - l, bestRows};
}
}  // namespace

OpaqueMiddle OpaqueMiddle::Find(const std::vector<Uint32>& argb, int w, int h) {
    if (w <= 0 || h <= 0 || argb.size() < size_t(w) * size_t(h)) return {};
    auto alpha = [&](int x, int y) { return argb[size_t(y) * size_t(w) + size_t(x)] >> 24; };
    OpaqueMiddle middle;
    middle.rows = OpaqueRows(w, h, alpha);
    if (middle.empty()) return {};
    // The same search with rows and columns swapped.
    SDL_Rect c = OpaqueRows(h, w, [&](int y, int x) { return alpha(x, y); });
    middle.columns = {c.y, c.x, c.h, c.w};
    return middle;
}

OpaqueMiddle OpaqueMiddle::Moved(int dx, int dy) const {
    OpaqueMiddle m = *this;
    m.rows.x += dx, m.rows.y += dy, m.columns.x += dx, m.columns.y += dy;
    return m;
}

void OpaqueMiddle::Split(int w, int h, std::vector<SDL_Rect>& unblended, std::vector<SDL_Rect>& blended,
                         std::vector<SDL_Rect>& scratch) const {
    unblended.clear();
    blended.assign(1, SDL_Rect{0, 0, w, h});
    if (empty()) return;
    Rects::CutOut(blended, rows, scratch);
    unblended.push_back(rows);
    if (columns.w <= 0 || columns.h <= 0) return;
    Rects::CutOut(blended, columns, scratch);
    // The columns without the rows they cross: no pixel is copied twice.
    std::vector<SDL_Rect> beyondRows{columns};
    Rects::CutOut(beyondRows, rows, scratch);
    unblended.insert(unblended.end(), beyondRows.begin(), beyondRows.end());
}

}  // namespace engine
