#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Color Color::Rgb(int r, int g, int b, float a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Color Color::Mix(const Color& o, float t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), px_(size_t(width) * height, Px{0, 0, 0, 0}) {}

void Raster::Clear(const Color& c) {
    std::fill(px_.begin(), px_.end(), Px{c.r * c.a, c.g * c.a, c.b * c.a, c.a});
}

void Raster::Blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    const float sa = std::min(1.0f, c.a * coverage);
    const float keep = 1.0f - sa;
    Px& p = px_[size_t(y) * width_ + x];
    p.r = c.r * sa + p.r * keep;
    p.g = c.g * sa + p.g * keep;
    p.b = c.b * sa + p.b * keep;
    p.a = sa + p.a * keep;
}

void Raster::Attenuate(int x, int y, float k) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Px& p = px_[size_t(y) * width_ + x];
    p.r *= k;
    p.g *= k;
    p.b *= k;
    p.a *= k;
}

static uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Raster::CopyTo(Image8& dst, int ox, int oy) const {
    for (int y = 0; y < height_; ++y) {
        if (oy + y < 0 || oy + y >= dst.height) continue;
        for (int x = 0; x < width_; ++x) {
            if (ox + x < 0 || ox + x >= dst.width) continue;
            uint8_t* d = &dst.rgba[(size_t(oy + y) * dst.width + ox + x) * 4];
            const Px& p = px_[size_t(y) * width_ + x];
            d[3] = ToByte(p.a);
            // Fully transparent pixels get black RGB so identical inputs
            // always encode to identical bytes.
            const float inv = d[3] ? 1.0f / p.a : 0.0f;
            d[0] = ToByte(p.r * inv);
            d[1] = ToByte(p.g * inv);
            d[2] = ToByte(p.b * inv);
        }
    }
}

Image8 Raster::ToImage8() const {
    Image8 out(width_, height_);
    CopyTo(out, 0, 0);
    return out;
}

Raster Raster::Downscaled(int f) const {
    Raster out(width_ / f, height_ / f);
    const float inv = 1.0f / float(f * f);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            Px sum{0, 0, 0, 0};
            for (int j = 0; j < f; ++j) {
                for (int i = 0; i < f; ++i) {
                    const Px& p = px_[size_t(y * f + j) * width_ + x * f + i];
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            }
            out.px_[size_t(y) * out.width_ + x] = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
    }
    return out;
}

}  // namespace assetgen
