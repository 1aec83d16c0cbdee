#pragma once
// Signed distance shapes (pixels, negative inside) and the fills that turn
// them into anti-aliased coverage. Everything drawn without a font goes
// through here, which keeps edges equally soft at every size.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Raster.h"

namespace assetgen {

struct Vec2 {
    float x = 0, y = 0;
};

// Pixel bounds, end-exclusive; fills clip it to the raster.
struct Box {
    int x0, y0, x1, y1;

    static Box Of(const Raster& r) { return {0, 0, r.Width(), r.Height()}; }
    static Box Around(float cx, float cy, float rx, float ry) {
        return {int(std::floor(cx - rx)) - 2, int(std::floor(cy - ry)) - 2,
                int(std::ceil(cx + rx)) + 2, int(std::ceil(cy + ry)) + 2};
    }
};

namespace sdf {

constexpr float kPi = 3.14159265358979f;

inline float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

inline float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r;
    const float qy = std::fabs(y - cy) - hh + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float h = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * h, py - dy * h) - r;
}

// The outline of width w centred on the edge of a shape.
inline float Ring(float d, float w) { return std::fabs(d) - w * 0.5f; }
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

// A stroked circular arc with round caps, from angle a0 sweeping to a1
// (radians, a1 > a0; y grows downwards, so positive angles turn clockwise).
float Arc(float x, float y, float cx, float cy, float radius, float a0, float a1, float halfWidth);

// Any simple polygon, either winding.
float Polygon(float x, float y, const std::vector<Vec2>& pts);

// A regular star with n points, the first pointing up.
std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int n);

}  // namespace sdf

inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

template <class Dist>
void FillSdf(Raster& r, Dist&& dist, const Color& c, Box b) {
    const int x0 = std::max(b.x0, 0), y0 = std::max(b.y0, 0);
    const int x1 = std::min(b.x1, r.Width()), y1 = std::min(b.y1, r.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) r.Blend(x, y, c, Coverage(dist(x + 0.5f, y + 0.5f)));
}

template <class Dist>
void FillSdf(Raster& r, Dist&& dist, const Color& c) {
    FillSdf(r, dist, c, Box::Of(r));
}

// Like FillSdf, with the colour chosen per pixel (gradients, patterns).
template <class Dist, class Paint>
void PaintSdf(Raster& r, Dist&& dist, Paint&& paint, Box b) {
    const int x0 = std::max(b.x0, 0), y0 = std::max(b.y0, 0);
    const int x1 = std::min(b.x1, r.Width()), y1 = std::min(b.y1, r.Height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cov = Coverage(dist(x + 0.5f, y + 0.5f));
            if (cov > 0.0f) r.Blend(x, y, paint(x + 0.5f, y + 0.5f), cov);
        }
    }
}

// Keeps only what lies inside the shape: the last step of every card, so
// whatever was painted near the corners ends up transparent.
template <class Dist>
void ClipToSdf(Raster& r, Dist&& dist) {
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            const float cov = Coverage(dist(x + 0.5f, y + 0.5f));
            if (cov < 1.0f) r.Attenuate(x, y, cov);
        }
}

}  // namespace assetgen
