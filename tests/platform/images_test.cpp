/*
 * Checks the conversion between encoded image files and RGBA pixels, and the shrinking of a sheet
 * of cells. Sample files are made on the spot with EncodePng or SDL_image's own writers; broken
 * ones are cut or patched from these or spelled out as bytes. Decode logs its failures, while
 * TryDecode only hands back the reason, so the tests look at the log for one and at the error
 * string for the other.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Images.h"
#include "platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Width and height differ, so swapping them would show. The third pixel is blue under alpha 0, a
// colour that premultiplying would lose.
ImageData Checker() {
    ImageData image;
    image.width = 3;
    image.height = 2;
    image.rgba = {
        255, 0,   0,   255, /**/ 0,  255, 0,  128, /**/ 0,   0,   255, 0,
        10,  20,  30,  40,  /**/ 1,  2,   3,  255, /**/ 250, 251, 252, 253,
    };
    return image;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Saves surface with SDL_image's own file writers, to get files of other
// kinds than EncodePng makes (RGB without alpha, JPEG).
std::vector<uint8_t> SaveWith(SDL_Surface* surface, bool jpeg) {
    std::string pattern = (fs::temp_directory_path() / "klondike-image-XXXXXX").string();
    // Creates the file and writes its real name over the X's in pattern, so pattern is the path
    // from here on. Only the name is needed, so the descriptor is closed again.
    int fd = ::mkstemp(pattern.data());
    ::close(fd);
    int result = jpeg ? IMG_SaveJPG(surface, pattern.c_str(), 95) : IMG_SavePNG(surface, pattern.c_str());
    // A failed save gives an empty vector, which the callers catch with their checks on the size.
    std::vector<uint8_t> bytes = result == 0 ? ReadBytes(pattern) : std::vector<uint8_t>{};
    fs::remove(pattern);
    return bytes;
}

// The caller owns the surface and has to free it. Its format has three bytes per pixel and no
// alpha, which is what makes the saved PNG one without an alpha channel.
SDL_Surface* SolidRgb(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
    return surface;
}

class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
};

TEST_F(ImagesTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    ImageData image = Checker();
    auto png = Images::EncodePng(image);
    ASSERT_TRUE(png);
    ASSERT_GE(png->size(), 8u);
    // A PNG file starts with the byte 0x89, so the letters are at offsets 1 to 3.
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
    auto decoded = Images::Decode(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, image);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(ImagesTest, PngWithoutAlphaDecodesOpaque) {
    SDL_Surface* surface = SolidRgb(4, 5, 12, 34, 56);
    auto png = SaveWith(surface, false);
    SDL_FreeSurface(surface);
    ASSERT_FALSE(png.empty());
    auto decoded = Images::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 4);
    EXPECT_EQ(decoded->height, 5);
    // Four bytes per pixel, 80 in all, although the file stores three: the decoder has to fill in
    // the alpha.
    ASSERT_EQ(decoded->rgba.size(), 4u * 5u * 4u);
    for (size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_EQ(decoded->rgba[i], 12);
        EXPECT_EQ(decoded->rgba[i + 1], 34);
        EXPECT_EQ(decoded->rgba[i + 2], 56);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

TEST_F(ImagesTest, JpegDecodesToRgba) {
    // Top half red, bottom half blue: shows the rows come top row first.
    SDL_Surface* surface = SolidRgb(16, 16, 220, 20, 20);
    SDL_Rect bottom{0, 8, 16, 8};
    SDL_FillRect(surface, &bottom, SDL_MapRGB(surface->format, 20, 20, 220));
    auto jpeg = SaveWith(surface, true);
    SDL_FreeSurface(surface);
    ASSERT_GE(jpeg.size(), 3u);
    ASSERT_EQ(jpeg[0], 0xFF);
    auto decoded = Images::Decode(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 16);
    // Finds a pixel in tightly packed rows: (4, 2) starts at byte (2 × 16 + 4) × 4 = 144.
    auto pixel = [&](int x, int y) { return &decoded->rgba[(size_t(y) * 16 + size_t(x)) * 4]; };
    const uint8_t* top = pixel(4, 2);
    const uint8_t* low = pixel(4, 13);
    // JPEG is lossy, so the colours only have to come close. Rows 2 and 13 lie well away from the
    // edge at row 8, where the two colours bleed into each other.
    EXPECT_NEAR(top[0], 220, 24);
    EXPECT_NEAR(top[2], 20, 24);
    EXPECT_NEAR(low[0], 20, 24);
    EXPECT_NEAR(low[2], 220, 24);
    EXPECT_EQ(top[3], 255);
}

TEST_F(ImagesTest, GarbageIsRefusedWithALogLine) {
    auto png = *Images::EncodePng(Checker());
    std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
    std::vector<uint8_t> pngMagicOnly(png.begin(), png.begin() + 8);
    // 33 bytes are the 8 of the signature and the 25 of the complete header chunk. The start is
    // thus valid, and decoding can fail only at the junk appended next.
    std::vector<uint8_t> badChunks(png.begin(), png.begin() + 33);
    badChunks.insert(badChunks.end(), 64, 0xAB);
    // The cases fail at different depths: nothing at all, no known signature, a signature alone, a
    // file cut in half, a good header followed by junk.
    const std::vector<std::vector<uint8_t>> garbage = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        pngMagicOnly,
        truncated,
        badChunks,
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0},
        {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 8, 0, 16, 0, 16, 3, 1, 2, 3},  // a frame header, no data
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
        {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0},
    };
    for (size_t i = 0; i < garbage.size(); ++i) {
        SCOPED_TRACE(i);
        Log::Clear();
        EXPECT_EQ(Images::Decode(garbage[i]), std::nullopt);
        EXPECT_TRUE(Log::Contains(Images::kDecodeFailedLine));
    }
}

// The checksum that PNG keeps for each chunk, worked out bit by bit without a table, as speed does
// not matter for 17 bytes.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 - (crc & 1) is all ones if the lowest bit is set and zero otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 4097 becomes 00 00 10 01. The vector must
// already reach to at + 4, as nothing is appended.
void PutBigEndian(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// A small file may claim a huge size; such a file must be turned away before
// the decoder allocates for it.
TEST_F(ImagesTest, HugeClaimedSizesAreRefusedBeforeDecoding) {
    auto png = *Images::EncodePng(Checker());
    // At four bytes per pixel the first size would take 40,000,000,000 bytes. The last is over the
    // limit in width alone, with a height of 1, so a check on the pixel count would not be enough.
    const std::pair<uint32_t, uint32_t> sizes[] = {{100000, 100000}, {4097, 4097}, {Images::kMaxSide + 1, 1}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<uint8_t> patched = png;
        PutBigEndian(patched, 16, w);
        PutBigEndian(patched, 20, h);
        // The checksum at offset 29 covers the chunk's type and its 13 data bytes, 17 from offset
        // 12. Left stale, it could get the file rejected as corrupt, and the size check would go
        // untested.
        PutBigEndian(patched, 29, Crc32(patched.data() + 12, 17));  // keep the chunk valid
        std::string error;
        EXPECT_EQ(Images::TryDecode(patched, error), std::nullopt);
        // This word tells a refusal over the size from an error of the decoder itself.
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
}

TEST_F(ImagesTest, TryDecodeDoesNotLog) {
    std::string error;
    EXPECT_EQ(Images::TryDecode({1, 2, 3}, error), std::nullopt);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Log::Captured().empty());
}

// One pixel's channels, for the shrinking cases below.
std::array<int, 4> PixelAt(const ImageData& image, int x, int y) {
    // Nothing checks the bounds, so x and y must lie inside the image.
    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// An atlas of two 4 × 2 cells side by side: the left one a black and white
// checker, the right one half opaque white, half fully transparent black.
ImageData TwoCells() {
    ImageData image{8, 2, std::vector<uint8_t>(8 * 2 * 4)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * 8 + size_t(x)) * 4];
            // The top row comes out as white, black, white, black, white, white, clear, clear; the
            // second row swaps the first four.
            bool white = x < 4 ? (x + y) % 2 == 0 : x < 6;
            bool clear = x >= 6;
            p[0] = p[1] = p[2] = white ? 255 : 0;
            p[3] = clear ? 0 : 255;
        }
    return image;
}

TEST_F(ImagesTest, ShrinkingCellsAveragesEachCellOnItsOwn) {
    struct Case {
        int cellW, cellH;
        int outW, outH;
        std::array<int, 4> left, right;  // the first pixel of each cell
    };
    const Case cases[] = {
        // Each cell to one pixel: the checker turns mid grey; white over
        // transparent stays white, half covered, not darkened by the black.
        {1, 1, 2, 1, {128, 128, 128, 255}, {255, 255, 255, 128}},
        // Halved across only: pairs of columns, rows kept.
        {2, 2, 4, 2, {128, 128, 128, 255}, {255, 255, 255, 255}},
        // Asked larger than the cells: the image as it was.
        {9, 9, 8, 2, {255, 255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellW) + "x" + std::to_string(c.cellH));
        // The sheet is cut into 2 × 1 cells. Colours count by their alpha: in the right cell four
        // white pixels and four clear ones give white at alpha 127.5, where a plain average would
        // give grey.
        ImageData out = Images::ShrinkCells(TwoCells(), 2, 1, c.cellW, c.cellH);
        ASSERT_EQ(out.width, c.outW);
        ASSERT_EQ(out.height, c.outH);
        ASSERT_EQ(out.rgba.size(), size_t(c.outW) * size_t(c.outH) * 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(PixelAt(out, 0, 0)[size_t(i)], c.left[size_t(i)], 1) << "channel " << i;
            // The right cell starts halfway across the result. The tolerance of 1 lets 127.5 round
            // either way.
            EXPECT_NEAR(PixelAt(out, c.outW / 2, 0)[size_t(i)], c.right[size_t(i)], 1) << "channel " << i;
        }
    }
    // Three source pixels into two: the middle one is shared half and half.
    ImageData ramp{3, 1, {0, 0, 0, 255, /**/ 90, 90, 90, 255, /**/ 180, 180, 180, 255}};
    ImageData two = Images::ShrinkCells(ramp, 1, 1, 2, 1);
    ASSERT_EQ(two.width, 2);
    EXPECT_NEAR(PixelAt(two, 0, 0)[0], 30, 1);   // (0 + 90 / 2) / 1.5
    EXPECT_NEAR(PixelAt(two, 1, 0)[0], 150, 1);  // (90 / 2 + 180) / 1.5
}

TEST_F(ImagesTest, MalformedImagesAreNotEncoded) {
    ImageData zero;
    // The buffer has the 16 bytes of a 2 × 2 image, so it is the sign of the width that has to be
    // caught. The next two have valid sides but are one byte short and one byte over.
    ImageData negative{-2, 2, std::vector<uint8_t>(16)};
    ImageData shortPixels{2, 2, std::vector<uint8_t>(15)};
    ImageData longPixels{2, 2, std::vector<uint8_t>(17)};
    for (const ImageData* image : {&zero, &negative, &shortPixels, &longPixels}) {
        Log::Clear();
        EXPECT_EQ(Images::EncodePng(*image), std::nullopt);
        EXPECT_TRUE(Log::Contains(Images::kEncodeFailedLine));
    }
}

}  // namespace
}  // namespace engine
