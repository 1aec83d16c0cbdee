#include "DecorPainter.h"

#include <algorithm>
#include <cmath>

#include "Sdf.h"

namespace assetgen {

namespace {

using sdf::kPi;

constexpr int kSize = 128;
constexpr float kMid = kSize * 0.5f;

Raster Coin() {
    Raster r(kSize, kSize);
    const Color rim = Color::Rgb(176, 112, 24), top = Color::Rgb(255, 222, 96), bottom = Color::Rgb(226, 160, 30);
    FillSdf(r, [](float x, float y) { return sdf::Circle(x, y, kMid, kMid, 58); }, rim);
    PaintSdf(
        r, [](float x, float y) { return sdf::Circle(x, y, kMid, kMid, 52); },
        [=](float, float y) { return top.Mix(bottom, (y - 12) / 104); }, Box::Of(r));
    FillSdf(r, [](float x, float y) { return sdf::Ring(sdf::Circle(x, y, kMid, kMid, 42), 3); }, rim.WithAlpha(0.8f));
    const auto star = sdf::StarPoints(kMid, kMid + 2, 28, 12, 5);
    FillSdf(r, [&](float x, float y) { return sdf::Polygon(x, y, star); }, Color::Rgb(200, 132, 20));
    // A glint on the upper left, where the light falls.
    FillSdf(r, [](float x, float y) { return sdf::Arc(x, y, kMid, kMid, 47, kPi * 1.05f, kPi * 1.4f, 2.5f); },
            Color::Rgb(255, 250, 220, 0.9f));
    return r;
}

Raster Star() {
    Raster r(kSize, kSize);
    const auto star = sdf::StarPoints(kMid, kMid + 5, 60, 25, 5);
    // Softening the distance rounds the points a little.
    FillSdf(r, [&](float x, float y) { return sdf::Polygon(x, y, star) - 2; }, Color::Rgb(255, 255, 255));
    return r;
}

Raster Particle() {
    Raster r(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - kMid, y + 0.5f - kMid) / kMid;
            // A Gaussian glow, forced to exactly zero before the edge so the
            // square of the sprite never shows when particles are scaled up.
            const float a = std::exp(-d * d * 4.5f) * std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
            r.Blend(x, y, Color::Rgb(255, 255, 255, a));
        }
    return r;
}

Raster Spinner() {
    Raster r(kSize, kSize);
    constexpr int kRays = 12;
    const float sector = 2 * kPi / kRays;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - kMid, dy = y + 0.5f - kMid, radius = std::hypot(dx, dy);
            const float t = std::atan2(dy, dx) / sector;
            // Distance in pixels from the ray's side, so edges stay soft at every radius.
            const float inside = (0.22f - std::fabs(t - std::round(t))) * sector * radius;
            const float fade = std::clamp(1.0f - radius / kMid, 0.0f, 1.0f);
            r.Blend(x, y, Color::Rgb(255, 255, 255, fade * std::sqrt(fade)), Coverage(-inside));
        }
    return r;
}

}  // namespace

void WriteDecorations(AssetWriter& out) {
    out.WritePng("icons/coin.png", Coin());
    out.WritePng("icons/star.png", Star());
    out.WritePng("icons/particle.png", Particle());
    out.WritePng("icons/spinner.png", Spinner());
}

}  // namespace assetgen
