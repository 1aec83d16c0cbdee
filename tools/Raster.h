#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// A straight-alpha colour with channels in 0..1; what painters ask for.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static Color Rgb(int r, int g, int b, float a = 1.0f);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Linear mix towards other; t = 0 keeps this colour.
    Color Mix(const Color& other, float t) const;
    Color Scaled(float k) const { return {r * k, g * k, b * k, a}; }
};

// An 8-bit RGBA image, the form that goes to the PNG encoder.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image8() = default;
    Image8(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
};

// A float canvas that composites in premultiplied alpha, so repeated "over"
// blends and the final corner mask never darken edges.
class Raster {
public:
    Raster(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(const Color& c);
    // Composites c over the pixel with the given coverage (0..1).
    void Blend(int x, int y, const Color& c, float coverage = 1.0f);
    // Multiplies the pixel (colour and alpha) by k: used to cut shapes out.
    void Attenuate(int x, int y, float k);

    // Copies this raster into dst at (x, y), converted to 8-bit straight alpha.
    void CopyTo(Image8& dst, int x, int y) const;
    Image8 ToImage8() const;
    // Box-filtered reduction by an integer factor (previews, supersampling).
    Raster Downscaled(int factor) const;
    // Bilinear resampling to any size (a painted face into a larger atlas cell).
    Raster Resampled(int width, int height) const;

private:
    struct Px {
        float r, g, b, a;  // premultiplied
    };
    int width_;
    int height_;
    std::vector<Px> px_;
};

}  // namespace assetgen
