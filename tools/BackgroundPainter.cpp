#include "BackgroundPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Base64.h"
#include "Noise.h"
#include "PngEncoder.h"
#include "Raster.h"

namespace assetgen {

namespace {

// A tile that repeats without a seam: every noise below wraps at its edges
// (cell sizes divide the tile), so the game draws it 1:1 across any window,
// sharp and undistorted at every size.
constexpr int kWidth = 540;
constexpr int kHeight = 1080;
constexpr int kPreviewFactor = 5;  // 540×1080 → 108×216
// Lattice cells per tile side for a noise of this cell size in pixels.
constexpr int Across(float cell) { return int(kWidth / cell); }
constexpr int Down(float cell) { return int(kHeight / cell); }

// The darkening towards the window's edges that lets the cards stand out is
// not in the tiles: it is its own overlay, stretched over the window.
constexpr int kVignetteSize = 256;
constexpr float kVignetteStrength = 0.42f;

using Shader = std::function<Color(float x, float y)>;

Shader Felt(Color base, uint32_t seed) {
    return [=](float x, float y) {
        // Broad mottling plus a fine fibre grain, both faint: felt, not static.
        const float mottle = FractalNoise(x, y, 90.0f, 3, seed, Across(90), Down(90)) - 0.5f;
        const float fibre = LatticeValue(int(x), int(y), seed + 7) - 0.5f;
        const float k = 1.0f + 0.10f * mottle + 0.035f * fibre;
        return base.Scaled(k);
    };
}

Shader Wood() {
    const Color light = Color::Rgb(156, 104, 60), dark = Color::Rgb(92, 54, 26);
    return [=](float x, float y) {
        constexpr float kPlank = 135.0f;
        const int plank = int(x / kPlank);
        const float local = x - plank * kPlank;
        // Growth rings: a sawtooth across the plank (slow light-to-dark, then
        // a sharp dark line), bent by slow noise so the lines meander.
        // Each plank has its own noise and a seam at its edges, so across
        // the tile's side edge only the height must repeat: one cell a tile.
        const float wander = FractalNoise(x * 0.5f, y * (24.0f / kHeight), 24.0f, 3, 31u + plank, 0, 1) * 70.0f;
        const float ring = (local + wander) / 9.0f + LatticeValue(plank, 1, 5u) * 4.0f;
        const float f = ring - std::floor(ring);
        const float line = std::clamp((f - 0.72f) / 0.28f, 0.0f, 1.0f);
        const float fibre = FractalNoise(x, y * (20.0f / kHeight), 2.0f, 2, 57u, Across(2), 10) - 0.5f;
        const float broad = FractalNoise(x, y, 180.0f, 2, 77u, Across(180), Down(180)) - 0.5f;
        const float tone = 0.9f + 0.18f * LatticeValue(plank, 0, 91u);
        const float t = std::clamp(0.2f + 0.5f * line * line + 0.25f * fibre + 0.5f * broad, 0.0f, 1.0f);
        Color c = light.Mix(dark, t).Scaled(tone);
        // A dark seam between planks.
        const float seam = std::min(local, kPlank - local);
        if (seam < 2.0f) c = c.Scaled(0.45f + 0.25f * seam);
        return c;
    };
}

Shader Slate() {
    const Color base = Color::Rgb(46, 54, 64);
    return [=](float x, float y) {
        const float cloud = FractalNoise(x, y, 135.0f, 4, 211u, Across(135), Down(135)) - 0.5f;
        const float grit = LatticeValue(int(x), int(y), 223u) - 0.5f;
        const Color tint = base.Mix(Color::Rgb(58, 70, 86), std::clamp(0.5f + cloud * 1.6f, 0.0f, 1.0f));
        return tint.Scaled(1.0f + 0.03f * grit);
    };
}

Raster Paint(const Shader& shader) {
    Raster r(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) r.Blend(x, y, shader(x + 0.5f, y + 0.5f));
    return r;
}

// Black, transparent in the middle and darker towards the edges.
Raster Vignette() {
    Raster r(kVignetteSize, kVignetteSize);
    for (int y = 0; y < kVignetteSize; ++y)
        for (int x = 0; x < kVignetteSize; ++x) {
            const float dx = ((x + 0.5f) / kVignetteSize - 0.5f) * 2, dy = ((y + 0.5f) / kVignetteSize - 0.5f) * 2;
            const float d = std::min(1.5f, std::hypot(dx, dy * 0.9f));
            const float t = std::clamp(d - 0.35f, 0.0f, 1.0f);
            r.Blend(x, y, Color::Rgb(0, 0, 0, kVignetteStrength * t * t * (3 - 2 * t)));
        }
    return r;
}

}  // namespace

void WriteBackgrounds(AssetWriter& out) {
    out.WritePng("BG/vignette.png", Vignette());
    const Shader shaders[] = {
        Felt(Color::Rgb(30, 112, 58), 11u),   // green felt
        Felt(Color::Rgb(28, 78, 140), 23u),   // blue felt
        Felt(Color::Rgb(136, 30, 38), 37u),   // red felt
        Wood(),
        Slate(),
    };
    int index = 1;
    for (const Shader& shader : shaders) {
        const Raster image = Paint(shader);
        const std::string n = std::to_string(index++);
        out.WriteLater("BG/BG (" + n + ").txt", [img = image.ToImage8()] {
            const std::string text = EncodeBase64(EncodePng(img));
            return AssetWriter::Bytes(text.begin(), text.end());
        });
        out.WritePng("BG/preview" + n + ".png", image.Downscaled(kPreviewFactor));
    }
}

}  // namespace assetgen
