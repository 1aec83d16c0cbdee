/*
 * Implements the float canvas: colours come in with straight alpha, are premultiplied when they
 * are cleared or blended in, and are divided by alpha again on export to 8 bits. Both scaling
 * methods work on the premultiplied values, so transparent neighbours add no colour of their own
 * to an edge.
 */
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
    // Pixels off the canvas are ignored, so shapes and glyphs may hang over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    const float sa = std::min(1.0f, c.a * coverage);
    const float keep = 1.0f - sa;
    Px& p = px_[size_t(y) * width_ + x];
    // The "over" rule for premultiplied pixels. Half-transparent red on opaque white gives r = 0.5
    // + 0.5 = 1, g = b = 0.5 and alpha 1.
    p.r = c.r * sa + p.r * keep;
    p.g = c.g * sa + p.g * keep;
    p.b = c.b * sa + p.b * keep;
    p.a = sa + p.a * keep;
}

void Raster::Attenuate(int x, int y, float k) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Px& p = px_[size_t(y) * width_ + x];
    // All four channels shrink together, so the straight colour is unchanged and only the opacity
    // drops.
    p.r *= k;
    p.g *= k;
    p.b *= k;
    p.a *= k;
}

static uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128. The clamp keeps the cast
    // within a byte.
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Raster::CopyTo(Image8& dst, int ox, int oy) const {
    for (int y = 0; y < height_; ++y) {
        // Parts that fall outside dst are skipped. Inside it, pixels are replaced, not blended, so
        // transparent ones also overwrite what was there.
        if (oy + y < 0 || oy + y >= dst.height) continue;
        for (int x = 0; x < width_; ++x) {
            if (ox + x < 0 || ox + x >= dst.width) continue;
            uint8_t* d = &dst.rgba[(size_t(oy + y) * dst.width + ox + x) * 4];
            const Px& p = px_[size_t(y) * width_ + x];
            // The rounded byte, not the float, decides below whether a pixel is transparent, so an
            // alpha under about 0.002 is never divided by.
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
    // Integer division drops the remainder: 10 pixels at factor 3 give 3, and the last source
    // column goes unused. The factor must be at least 1.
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

Raster Raster::Resampled(int w, int h) const {
    Raster out(w, h);
    const float sx = float(width_) / float(w), sy = float(height_) / float(h);
    for (int y = 0; y < h; ++y) {
        // Maps pixel centre to pixel centre. Going from 4 rows to 8, output row 1 reads source
        // position 1.5 * 0.5 - 0.5 = 0.25. Row 0 would land at -0.25 and is clamped to the edge.
        const float fy = std::clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(height_ - 1));
        // On the last row y1 falls back to y0, so the blend never reads past the image.
        const int y0 = int(fy), y1 = std::min(y0 + 1, height_ - 1);
        const float ty = fy - float(y0);
        for (int x = 0; x < w; ++x) {
            const float fx = std::clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(width_ - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, width_ - 1);
            const float tx = fx - float(x0);
            auto at = [this](int px, int py) -> const Px& { return px_[size_t(py) * width_ + px]; };
            auto lerp = [](const Px& a, const Px& b, float t) {
                return Px{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
            };
            // Blends along x in both rows first, then between the two results along y.
            out.px_[size_t(y) * w + x] = lerp(lerp(at(x0, y0), at(x1, y0), tx), lerp(at(x0, y1), at(x1, y1), tx), ty);
        }
    }
    return out;
}

}  // namespace assetgen
