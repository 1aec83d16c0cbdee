/*
 * Converts between PNG or JPEG bytes and RGBA pixels through SDL_image, and shrinks sheets of
 * cells. Decoding first recognises the signature, then reads the size from the header and checks
 * it, and only then lets SDL_image allocate and decode. Encoding runs the other way, with SDL
 * writing into a vector through a custom SDL_RWops. Shrinking works on plain pixel arrays without
 * SDL.
 */
#include "platform/Images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/Log.h"

namespace engine {
namespace {

using Size = Images::Size;

// Does no bounds check, so callers first make sure that at + count lies within b. The bytes 0x01
// 0x02 give 258.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 8) | b[at + i];
    return v;
}

bool IsPng(const std::vector<uint8_t>& b) {
    static const uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), kMagic, 8) == 0;
}

bool IsJpeg(const std::vector<uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// The size in the IHDR chunk, which a valid PNG has first.
std::optional<Size> PngSize(const std::vector<uint8_t>& b) {
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type at 12, the width at
    // 16 and the height at 20.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return Size{BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
}

bool IsStartOfFrame(uint8_t marker) {
    // The three excluded markers lie inside the range but start other kinds of segment, which hold
    // no frame size.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size in the first start-of-frame segment, walking the segments after SOI.
std::optional<Size> JpegSize(const std::vector<uint8_t>& b) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Any number of 0xFF bytes may pad the space before a marker, so step one byte and
            // look again.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
            at += 2;
            continue;
        }
        size_t length = BigEndian(b, at + 2, 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            if (at + 9 > b.size()) return std::nullopt;
            // After the marker and length (4 bytes) comes one precision byte, then height at 5 and
            // width at 7. Size takes the width first, hence the swapped order.
            return Size{BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
        }
        // The length leaves out the two marker bytes, so they are added to reach the next segment.
        at += 2 + length;
    }
    return std::nullopt;
}

// SDL_image initialises a format lazily on first use, which is not safe when
// two threads decode at once; doing it once up front is.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Expects a surface with 4 bytes per pixel in R, G, B, A order, which Load ensures. Rows are
// copied one at a time because the surface's pitch may be larger than width * 4, while ImageData
// has no padding.
std::optional<ImageData> CopyPixels(SDL_Surface* rgba) {
    ImageData image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    if (SDL_LockSurface(rgba) != 0) return std::nullopt;
    const size_t row = size_t(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + size_t(y) * row, static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    row);
    SDL_UnlockSurface(rgba);
    return image;
}

std::optional<ImageData> Load(const std::vector<uint8_t>& bytes, const char* type, std::string& error) {
    InitOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // With freesrc set, SDL_image closes rw on failure as well as on success, so it must not be
    // closed again here.
    SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, /*freesrc=*/1, type) : nullptr;
    if (!loaded) {
        error = std::string("decoder: ") + SDL_GetError();
        return std::nullopt;
    }
    // Most PNGs decode as RGBA already: converting would only copy them once more.
    SDL_Surface* rgba = loaded;
    // RGBA32 names the byte order in memory, whatever the machine's endianness, and so matches
    // ImageData.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The source surface is released even if the conversion failed; rgba is then null and the
        // check below reports it.
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        error = std::string("conversion: ") + SDL_GetError();
        return std::nullopt;
    }
    auto image = CopyPixels(rgba);
    SDL_FreeSurface(rgba);
    if (!image) error = "could not read the pixels";
    return image;
}

// An SDL_RWops that appends what is written to a vector; the PNG writer
// only writes forward, but seeking is supported for any writer that patches.
struct MemoryWriter {
    // Not owned; the vector must outlive the SDL_RWops that points here.
    std::vector<uint8_t>* out;
    size_t position;
};

MemoryWriter& WriterOf(SDL_RWops* rw) { return *static_cast<MemoryWriter*>(rw->hidden.unknown.data1); }

Sint64 WriterSize(SDL_RWops* rw) { return Sint64(WriterOf(rw).out->size()); }

Sint64 WriterSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryWriter& w = WriterOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(w.position) : Sint64(w.out->size());
    if (base + offset < 0) return SDL_SetError("seek before start");
    // The position may pass the end of the data; the next write grows the vector to reach it.
    w.position = size_t(base + offset);
    return Sint64(w.position);
}

size_t WriterRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t WriterWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryWriter& w = WriterOf(rw);
    size_t n = size * count;
    // Grows only when the write passes the end, so writing after a seek back overwrites bytes in
    // place.
    if (w.out->size() < w.position + n) w.out->resize(w.position + n);
    std::memcpy(w.out->data() + w.position, data, n);
    w.position += n;
    // SDL expects the number of items written, not bytes.
    return count;
}

int WriterClose(SDL_RWops* rw) {
    // Frees just the SDL_RWops; the MemoryWriter and its vector belong to the caller.
    SDL_FreeRW(rw);
    return 0;
}

// One target pixel's share of the source pixels along an axis.
struct Tap {
    // Index along the whole axis, not within the cell.
    int source;
    float weight;
};

// Per target pixel of one axis (cells of `from` source pixels made `to`
// pixels), the source pixels it covers and how much of each, summing to 1.
std::vector<std::vector<Tap>> AreaTaps(int cells, int from, int to) {
    std::vector<std::vector<Tap>> taps(size_t(cells) * size_t(to));
    // With from 3 and to 2 the step is 1.5: target 0 takes source 0 at 0.667 and source 1 at
    // 0.333, target 1 takes source 1 at 0.333 and source 2 at 0.667. In the next cell the same
    // weights apply to sources 3 to 5.
    const double step = double(from) / double(to);
    for (int cell = 0; cell < cells; ++cell)
        for (int t = 0; t < to; ++t) {
            const double a = t * step, b = (t + 1) * step;
            auto& list = taps[size_t(cell) * size_t(to) + size_t(t)];
            // Capping at from stops a rounded-up end from reaching into the neighbouring cell.
            for (int i = int(std::floor(a)); i < std::min(from, int(std::ceil(b))); ++i) {
                double w = (std::min(b, double(i + 1)) - std::max(a, double(i))) / step;
                // Drops slivers that come from rounding alone.
                if (w > 1e-6) list.push_back({cell * from + i, float(w)});
            }
        }
    return taps;
}
}  // namespace

std::optional<Images::Size> Images::HeaderSize(const std::vector<uint8_t>& bytes) {
    if (IsPng(bytes)) return PngSize(bytes);
    if (IsJpeg(bytes)) return JpegSize(bytes);
    return std::nullopt;
}

bool Images::SizeAllowed(Size s) {
    // The sides are checked before the product, which keeps the multiplication far from overflow.
    // 16384x1024 is exactly the pixel limit and passes; 16384x1025 does not.
    return s.width > 0 && s.height > 0 && s.width <= kMaxSide && s.height <= kMaxSide &&
           s.width * s.height <= kMaxPixels;
}

ImageData Images::ShrinkCells(const ImageData& image, int columns, int rows, int cellWidth, int cellHeight) {
    // Input that cannot be divided into cells, or whose buffer does not match its size, comes back
    // unchanged.
    if (columns <= 0 || rows <= 0 || image.width < columns || image.height < rows ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return image;
    // Division rounds down: 10 pixels in 3 columns give cells of 3, and the last pixel column is
    // left out of a shrunken result.
    const int fromW = image.width / columns, fromH = image.height / rows;
    const int toW = std::clamp(cellWidth, 1, fromW), toH = std::clamp(cellHeight, 1, fromH);
    if (toW == fromW && toH == fromH) return image;
    const auto across = AreaTaps(columns, fromW, toW), down = AreaTaps(rows, fromH, toH);
    ImageData out;
    out.width = columns * toW;
    out.height = rows * toH;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // Premultiplied sums: one source row filtered across, then added into the target row.
    std::vector<float> row(size_t(out.width) * 4), sum(size_t(out.width) * 4);
    for (int y = 0; y < out.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (const Tap& ty : down[size_t(y)]) {
            const uint8_t* src = image.rgba.data() + size_t(ty.source) * size_t(image.width) * 4;
            for (int x = 0; x < out.width; ++x) {
                float r = 0, g = 0, b = 0, a = 0;
                for (const Tap& tx : across[size_t(x)]) {
                    const uint8_t* p = src + size_t(tx.source) * 4;
                    // Weighting colour by alpha keeps hidden colours out of the average. An opaque
                    // red pixel averaged with a fully transparent one gives alpha 127.5 and r
                    // 32512.5, and dividing them later restores red 255.
                    const float wa = tx.weight * float(p[3]);
                    r += wa * float(p[0]), g += wa * float(p[1]), b += wa * float(p[2]), a += wa;
                }
                float* s = &row[size_t(x) * 4];
                s[0] = r, s[1] = g, s[2] = b, s[3] = a;
            }
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += ty.weight * row[i];
        }
        uint8_t* dst = out.rgba.data() + size_t(y) * size_t(out.width) * 4;
        for (int x = 0; x < out.width; ++x) {
            const float* s = &sum[size_t(x) * 4];
            const float a = s[3];
            // Undoes the alpha weighting. Zero alpha leaves no colour to recover and would divide
            // by zero, so black is stored; adding 0.5 rounds to nearest.
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = a > 0 ? uint8_t(std::clamp(s[c] / a + 0.5f, 0.0f, 255.0f)) : 0;
            dst[x * 4 + 3] = uint8_t(std::clamp(a + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

std::optional<ImageData> Images::TryDecode(const std::vector<uint8_t>& bytes, std::string& error) {
    // Load passes the size to SDL as an int, so larger input must stop here.
    if (bytes.size() > size_t(INT_MAX)) {
        error = "file too large";
        return std::nullopt;
    }
    const char* type = IsPng(bytes) ? "PNG" : IsJpeg(bytes) ? "JPG" : nullptr;
    if (!type) {
        error = "not a PNG or JPEG file";
        return std::nullopt;
    }
    auto size = HeaderSize(bytes);
    if (!size) {
        error = "no image size in the header";
        return std::nullopt;
    }
    // Must come before Load, which allocates memory for the full image.
    if (!SizeAllowed(*size)) {
        error = "image size " + std::to_string(size->width) + "x" + std::to_string(size->height) + " refused";
        return std::nullopt;
    }
    return Load(bytes, type, error);
}

std::optional<ImageData> Images::Decode(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto image = TryDecode(bytes, error);
    if (!image) {
        Log::Error(kDecodeFailedLine);
        Log::Info("Images: " + error);
    }
    return image;
}

std::optional<std::vector<uint8_t>> Images::EncodePng(const ImageData& image) {
    auto fail = [](const std::string& why) -> std::optional<std::vector<uint8_t>> {
        Log::Error(kEncodeFailedLine);
        Log::Info("Images: " + why);
        return std::nullopt;
    };
    // Also rejects zero and negative sides, which the size_t casts on the next line rely on.
    if (!SizeAllowed({image.width, image.height})) return fail("bad image size");
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return fail("pixel count mismatch");
    InitOnce();
    // SDL only reads the pixels while saving, so handing it a const buffer is safe.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return fail(SDL_GetError());
    std::vector<uint8_t> out;
    // Lives on this stack frame, which suffices because the save below finishes with rw before
    // returning.
    MemoryWriter writer{&out, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return fail(SDL_GetError());
    }
    rw->size = WriterSize;
    rw->seek = WriterSeek;
    rw->read = WriterRead;
    rw->write = WriterWrite;
    rw->close = WriterClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &writer;
    // With freedst set, SDL_image closes rw through WriterClose, so it is not freed here. The
    // surface borrows the image's pixels, and freeing it leaves them intact.
    int result = IMG_SavePNG_RW(surface, rw, /*freedst=*/1);
    SDL_FreeSurface(surface);
    if (result != 0) return fail(SDL_GetError());
    return out;
}

}  // namespace engine
