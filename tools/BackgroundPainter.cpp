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

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kPreviewFactor = 5;  // 540×960 → 108×192

using Shader = std::function<Color(float x, float y)>;

// Darkens towards the edges so the cards in the middle stand out.
float Vignette(float x, float y, float strength) {
    const float dx = (x / kWidth - 0.5f) * 2, dy = (y / kHeight - 0.5f) * 2;
    const float r = std::min(1.5f, std::hypot(dx, dy * 0.9f));
    const float t = std::clamp((r - 0.35f) / 1.0f, 0.0f, 1.0f);
    return 1.0f - strength * t * t * (3 - 2 * t);
}

Shader Felt(Color base, uint32_t seed) {
    return [=](float x, float y) {
        // Broad mottling plus a fine fibre grain, both faint: felt, not static.
        const float mottle = FractalNoise(x, y, 90.0f, 3, seed) - 0.5f;
        const float fibre = LatticeValue(int(x), int(y), seed + 7) - 0.5f;
        const float k = (1.0f + 0.10f * mottle + 0.035f * fibre) * Vignette(x, y, 0.38f);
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
        const float wander = FractalNoise(x * 0.5f, y * 0.012f, 24.0f, 3, 31u + plank) * 70.0f;
        const float ring = (local + wander) / 9.0f + LatticeValue(plank, 1, 5u) * 4.0f;
        const float f = ring - std::floor(ring);
        const float line = std::clamp((f - 0.72f) / 0.28f, 0.0f, 1.0f);
        const float fibre = FractalNoise(x, y * 0.02f, 2.0f, 2, 57u) - 0.5f;
        const float broad = FractalNoise(x, y, 200.0f, 2, 77u) - 0.5f;
        const float tone = 0.9f + 0.18f * LatticeValue(plank, 0, 91u);
        const float t = std::clamp(0.2f + 0.5f * line * line + 0.25f * fibre + 0.5f * broad, 0.0f, 1.0f);
        Color c = light.Mix(dark, t).Scaled(tone);
        // A dark seam between planks.
        const float seam = std::min(local, kPlank - local);
        if (seam < 2.0f) c = c.Scaled(0.45f + 0.25f * seam);
        return c.Scaled(Vignette(x, y, 0.42f));
    };
}

Shader Slate() {
    const Color base = Color::Rgb(46, 54, 64);
    return [=](float x, float y) {
        const float cloud = FractalNoise(x, y, 160.0f, 4, 211u) - 0.5f;
        const float grit = LatticeValue(int(x), int(y), 223u) - 0.5f;
        const Color tint = base.Mix(Color::Rgb(58, 70, 86), std::clamp(0.5f + cloud * 1.6f, 0.0f, 1.0f));
        return tint.Scaled((1.0f + 0.03f * grit) * Vignette(x, y, 0.45f));
    };
}

Raster Paint(const Shader& shader) {
    Raster r(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) r.Blend(x, y, shader(x + 0.5f, y + 0.5f));
    return r;
}

}  // namespace

void WriteBackgrounds(AssetWriter& out) {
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
