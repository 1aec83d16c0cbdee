#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageData.h"

namespace engine {

// PNG and JPEG decoding and PNG encoding, in memory. Needs no SDL_Init.
class Images {
public:
    // The pixels of a PNG or JPEG file; nullopt (and a log line) otherwise.
    static std::optional<ImageData> Decode(const std::vector<uint8_t>& bytes);
    // The same without logging, for threads other than the main one: the
    // reason for a failure goes to error.
    static std::optional<ImageData> TryDecode(const std::vector<uint8_t>& bytes, std::string& error);
    // The width and height a PNG or JPEG file's header gives, read without
    // decoding anything (bytes may be only the start of the file); nullopt
    // when bytes are neither or hold no size.
    struct Size {
        int64_t width = 0;
        int64_t height = 0;
    };
    static std::optional<Size> HeaderSize(const std::vector<uint8_t>& bytes);
    // A size within kMaxSide and kMaxPixels: one that may be decoded.
    static bool SizeAllowed(Size size);

    // Each of columns × rows equal cells scaled down to cellWidth × cellHeight,
    // every target pixel the average of the source pixels it covers (colour
    // weighted by alpha, so transparent edges do not darken); cells do not
    // bleed into each other. A target no smaller than the source's cells on
    // an axis leaves that axis as it is. Any thread.
    static ImageData ShrinkCells(const ImageData& image, int columns, int rows, int cellWidth, int cellHeight);
    // A PNG file of image; nullopt (and a log line) when image is malformed.
    static std::optional<std::vector<uint8_t>> EncodePng(const ImageData& image);

    // Larger images are refused before decoding: a small compressed file can
    // claim an enormous size, and downloaded files are not trusted.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 4096LL * 4096LL;  // 16 M pixels, 64 MB decoded

    static constexpr const char* kDecodeFailedLine = "Images: could not decode an image";
    static constexpr const char* kEncodeFailedLine = "Images: could not encode an image";
};

}  // namespace engine
