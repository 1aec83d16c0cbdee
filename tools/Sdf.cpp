/*
 * Measures how far a point lies from a stroked arc or a polygon, negative inside, and builds the
 * corner list of a star for the polygon test. No state is kept between calls. Fills evaluate a
 * distance at each pixel centre, so a polygon costs a pass over its edges per pixel.
 */
#include "Sdf.h"

namespace assetgen::sdf {

float Arc(float x, float y, float cx, float cy, float radius, float a0, float a1, float halfWidth) {
    const float px = x - cx, py = y - cy;
    float a = std::atan2(py, px);
    // Bring the angle into [a0, a0 + 2π) so the sweep test is a single compare.
    while (a < a0) a += 2 * kPi;
    while (a >= a0 + 2 * kPi) a -= 2 * kPi;
    if (a <= a1) return std::fabs(std::hypot(px, py) - radius) - halfWidth;
    // Outside the sweep the nearest point of the centre line is one of its ends, which gives the
    // round caps.
    const float e0 = std::hypot(px - radius * std::cos(a0), py - radius * std::sin(a0));
    const float e1 = std::hypot(px - radius * std::cos(a1), py - radius * std::sin(a1));
    return std::min(e0, e1) - halfWidth;
}

float Polygon(float x, float y, const std::vector<Vec2>& v) {
    // Distance to the nearest edge, sign from the crossing-number test.
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float len2 = ex * ex + ey * ey;
        // A repeated corner makes a zero-length edge; h = 0 then measures to the corner itself.
        const float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(wx - ex * h, wy - ey * h));
        // A vertex exactly at y counts as up for both its edges, so a crossing there flips once
        // and level edges never reach the division.
        const bool up = v[i].y <= y, down = v[j].y <= y;
        if (up != down) {
            const float t = (y - v[i].y) / (v[j].y - v[i].y);
            if (x < v[i].x + t * (v[j].x - v[i].x)) inside = !inside;
        }
    }
    return inside ? -best : best;
}

std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int n) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const float a = -kPi / 2 + i * kPi / n;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

}  // namespace assetgen::sdf
