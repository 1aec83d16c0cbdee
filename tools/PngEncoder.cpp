/*
 * Compresses an image to PNG in memory by giving SDL_image a custom stream that writes into a
 * growing vector. The callbacks reach that vector through a pointer stored in the stream, so the
 * sink must outlive the save call.
 */
#include "PngEncoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

// A growable in-memory SDL_RWops: SDL_RWFromMem needs the final size up front,
// which a compressor cannot tell us.
struct MemorySink {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

MemorySink& SinkOf(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* rw) { return Sint64(SinkOf(rw).bytes.size()); }

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemorySink& s = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s.pos) : Sint64(s.bytes.size());
    if (base + offset < 0) return -1;
    // Seeking past the end is allowed; the next write grows the vector and zero-fills the gap.
    s.pos = size_t(base + offset);
    return Sint64(s.pos);
}

// The stream is write-only, so reads report nothing.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemorySink& s = SinkOf(rw);
    const size_t n = size * count;
    // Grows only by what is missing: with 10 bytes and pos 8, writing 4 overwrites two and extends
    // to 12.
    if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
    std::memcpy(s.bytes.data() + s.pos, data, n);
    s.pos += n;
    // SDL expects the number of objects written, not bytes.
    return count;
}

int SinkClose(SDL_RWops*) { return 0; }

}  // namespace

std::vector<uint8_t> EncodePng(const Image8& image) {
    // The surface borrows the image's pixels without copying them, and freeing it leaves them
    // alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
    MemorySink sink;
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 0 tells SDL_image not to close the stream, which is freed here by hand. The result is
    // checked only after both frees, so a failure leaks neither.
    const int rc = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    SDL_FreeSurface(surface);
    if (rc != 0) throw std::runtime_error(std::string("IMG_SavePNG_RW: ") + IMG_GetError());
    // A member of a local isn't moved implicitly; without std::move the bytes would be copied.
    return std::move(sink.bytes);
}

}  // namespace assetgen
