/*
 * Draws single cards out of one SVG document into a region of a larger image. The constructor
 * loads the document once and the destructor releases it. Each render builds the element id from
 * suit and rank, asks for that element's box, draws it scaled into a temporary cairo surface and
 * copies the pixels out as straight alpha. Failures from librsvg become exceptions carrying its
 * message.
 */
#include "SvgDeck.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace assetgen {

namespace {

// Takes ownership of error, copying its message before freeing it. A null error is fine: a card
// with an empty box fails without one.
std::runtime_error SvgError(const std::string& what, GError* error) {
    std::string text = what + (error ? std::string(": ") + error->message : "");
    if (error) g_error_free(error);
    return std::runtime_error(text);
}

// Cairo's premultiplied native-endian ARGB into 8-bit straight RGBA.
void CopyStraight(cairo_surface_t* surface, Image8& dst, int ox, int oy) {
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h && oy + y < dst.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        // Clipping covers the right and bottom edges only, so ox and oy must not be negative.
        for (int x = 0; x < w && ox + x < dst.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint8_t* d = &dst.rgba[(size_t(oy + y) * dst.width + ox + x) * 4];
            d[3] = uint8_t(a);
            // Fully transparent pixels stay black so the output is reproducible.
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                // Divides the alpha back out, rounding to nearest: v = 64 with a = 128 gives
                // (16320 + 64) / 128 = 128.
                d[c] = a ? uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a)) : 0;
            }
        }
    }
}

}  // namespace

std::string SvgCardId(int suit, int rank) {
    static const char* kSuits[] = {"club", "diamond", "heart", "spade"};
    static const char* kCourts[] = {"jack", "queen", "king"};
    // Rank 11 picks index 0, the jack. Neither index is checked, so suit must be 0..3 and rank at
    // most 13.
    const std::string face = rank >= 11 ? kCourts[rank - 11] : std::to_string(rank);
    return face + "_" + kSuits[suit];
}

SvgDeck::SvgDeck(const std::string& path) : path_(path) {
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle_) throw SvgError("cannot read card deck " + path, error);
}

SvgDeck::~SvgDeck() {
    if (handle_) g_object_unref(handle_);
}

void SvgDeck::RenderInto(Image8& dst, int x, int y, int width, int height, int suit, int rank) const {
    std::string id(1, '#');  // appended, not "#" + …: g++ 12 warns falsely on that
    id += SvgCardId(suit, rank);
    double docW = 0, docH = 0;
    rsvg_handle_get_intrinsic_size_in_pixels(handle_, &docW, &docH);
    const RsvgRectangle document{0, 0, docW, docH};
    RsvgRectangle ink, logical;
    GError* error = nullptr;
    // The logical box is the card's outline; the ink box also holds blur
    // filters' reach and is useless for placing the card.
    if (!rsvg_handle_get_geometry_for_layer(handle_, id.c_str(), &document, &ink, &logical, &error) ||
        logical.width <= 0 || logical.height <= 0)
        throw SvgError(path_ + " has no card " + id, error);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Cairo applies the latest transform to points first: the box's corner moves to the origin,
    // then the box is stretched to width by height, each axis on its own.
    cairo_scale(cr, width / logical.width, height / logical.height);
    cairo_translate(cr, -logical.x, -logical.y);
    // The same viewport as in the geometry query keeps the measured box valid for the drawing.
    const bool drawn = rsvg_handle_render_layer(handle_, cr, id.c_str(), &document, &error);
    cairo_destroy(cr);
    if (drawn) CopyStraight(surface, dst, x, y);
    cairo_surface_destroy(surface);
    // Thrown only after the surface and context are released, so a failed render leaks neither.
    if (!drawn) throw SvgError("cannot render " + id + " of " + path_, error);
}

}  // namespace assetgen
