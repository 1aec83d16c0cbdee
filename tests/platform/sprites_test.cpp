#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprites.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An asset folder in /tmp with one 130 × 80 PNG atlas (13 × 4 cells of 10 × 20).
class SpritesTest : public ::testing::Test {
protected:
    SpritesTest() {
        Log::Clear();
        Sprites::Clear();
        folder = fs::temp_directory_path() / ("klondike-sprites-" + std::to_string(::getpid()));
        fs::create_directories(folder / "faces");
        ImageData atlas{130, 80, std::vector<uint8_t>(130 * 80 * 4, 200)};
        auto png = Images::EncodePng(atlas);
        std::ofstream(folder / "faces/atlas.png", std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
        std::ofstream(folder / "faces/notes.png") << "not a picture";
        previous = Resources::AssetFolder();
        Resources::SetAssetFolder(folder.string());
    }
    ~SpritesTest() override {
        Sprites::Clear();
        Resources::SetAssetFolder(previous);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string previous;
};

TEST_F(SpritesTest, AFileTextureKnowsItsSizeAndIsLoadedOnce) {
    auto texture = Sprites::LoadTexture("faces/atlas.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 130);
    EXPECT_EQ(texture->height(), 80);
    EXPECT_EQ(texture->path(), (folder / "faces/atlas.png").string());
    EXPECT_EQ(texture->image(), nullptr);  // pixels are the renderer's business
    EXPECT_EQ(Sprites::LoadTexture("faces/atlas.png"), texture);
    auto whole = Sprites::Load("faces/atlas.png");
    EXPECT_EQ(whole->texture, texture);
    EXPECT_EQ(whole->region.width, 130);
    EXPECT_EQ(whole->region.height, 80);
}

TEST_F(SpritesTest, AtlasCellsCountFromTheTopLeft) {
    struct Case {
        int index;
        float x, y;
    };
    for (Case c : {Case{0, 0, 0}, Case{12, 120, 0}, Case{13, 0, 20}, Case{14, 10, 20}, Case{51, 120, 60}}) {
        SCOPED_TRACE(c.index);
        auto cell = Sprites::LoadCell("faces/atlas.png", 13, 4, c.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->region.x, c.x);
        EXPECT_EQ(cell->region.y, c.y);
        EXPECT_EQ(cell->region.width, 10);
        EXPECT_EQ(cell->region.height, 20);
    }
    auto grid = Sprites::LoadGrid("faces/atlas.png", 13, 4);
    ASSERT_EQ(grid.size(), 52u);
    EXPECT_EQ(grid[27]->region.x, 10);
    EXPECT_EQ(grid[27]->region.y, 40);
}

TEST_F(SpritesTest, BadFilesAndCellsGiveNothingAndALogLine) {
    EXPECT_EQ(Sprites::LoadTexture("faces/missing.png"), nullptr);
    EXPECT_EQ(Sprites::Load("faces/notes.png"), nullptr);
    EXPECT_EQ(Log::Count(Sprites::kUnreadableLine), 2);
    EXPECT_EQ(Sprites::LoadCell("faces/atlas.png", 13, 4, 52), nullptr);
    EXPECT_EQ(Sprites::LoadCell("faces/atlas.png", 0, 4, 0), nullptr);
    EXPECT_EQ(Log::Count(Sprites::kBadCellLine), 2);
    EXPECT_TRUE(Sprites::LoadGrid("faces/missing.png", 13, 4).empty());
}

TEST_F(SpritesTest, ReleasingForgetsOnlyTexturesNobodyHolds) {
    auto held = Sprites::LoadCell("faces/atlas.png", 13, 4, 3);
    std::weak_ptr<Texture> heldTexture = held->texture;
    Sprites::ReleaseUnused();
    EXPECT_EQ(Sprites::LoadTexture("faces/atlas.png"), heldTexture.lock());
    held.reset();
    Sprites::ReleaseUnused();
    EXPECT_TRUE(heldTexture.expired());
    EXPECT_NE(Sprites::LoadTexture("faces/atlas.png"), nullptr);  // loads again when asked
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A PNG's first 24 bytes: signature, the IHDR chunk's length and name, the size.
std::string PngHeaderClaiming(uint32_t width, uint32_t height) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) head.push_back(char((v >> shift) & 0xff));
    return head + std::string(16, '\0');
}

// An asset file may claim any size; the renderer would decode all of it
// (a 16000 x 16000 atlas is 1 GB of pixels). The claim is refused by its
// pixel count, from the header, before anything is decoded.
TEST_F(SpritesTest, APictureDecodedInMemoryIsDecodedOnceWhileItIsHeld) {
    int decodes = 0;
    auto decode = [&]() -> std::optional<ImageData> {
        ++decodes;
        return ImageData{2, 2, std::vector<uint8_t>(16, 255)};
    };
    auto first = Sprites::DecodedTexture("BG/one", decode);
    auto second = Sprites::DecodedTexture("BG/one", decode);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(decodes, 1);
    EXPECT_NE(Sprites::DecodedTexture("BG/two", decode), first);  // another name, another picture
    EXPECT_EQ(decodes, 2);
    first.reset();
    second.reset();
    EXPECT_NE(Sprites::DecodedTexture("BG/one", decode), nullptr);  // let go of: decoded again
    EXPECT_EQ(decodes, 3);
    // A failure is not kept: the next call tries again.
    int failures = 0;
    auto fail = [&]() -> std::optional<ImageData> {
        ++failures;
        return std::nullopt;
    };
    EXPECT_EQ(Sprites::DecodedTexture("BG/bad", fail), nullptr);
    EXPECT_EQ(Sprites::DecodedTexture("BG/bad", fail), nullptr);
    EXPECT_EQ(failures, 2);
}

// A decode started ahead (on a worker thread, while the window opens) is
// what the texture is later made of: the picture is not decoded again, and a
// second request while it runs starts nothing. An ahead decode that gave
// nothing leaves the work to the caller's own decode, which may say why.
TEST_F(SpritesTest, APictureDecodedAheadIsTakenInsteadOfDecodedAgain) {
    std::atomic<int> aheadDecodes = 0;
    int ownDecodes = 0;
    auto ahead = [&]() -> std::optional<ImageData> {
        ++aheadDecodes;
        return ImageData{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    };
    auto own = [&]() -> std::optional<ImageData> {
        ++ownDecodes;
        return ImageData{1, 1, {9, 9, 9, 9}};
    };
    Sprites::DecodeAhead("BG/one", ahead);
    Sprites::DecodeAhead("BG/one", ahead);
    auto texture = Sprites::DecodedTexture("BG/one", own);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->image(), nullptr);
    EXPECT_EQ(texture->image()->rgba, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(aheadDecodes, 1);
    EXPECT_EQ(ownDecodes, 0);
    // Already kept: asking ahead again starts nothing.
    Sprites::DecodeAhead("BG/one", ahead);
    EXPECT_EQ(Sprites::DecodedTexture("BG/one", own), texture);
    EXPECT_EQ(aheadDecodes, 1);

    Sprites::DecodeAhead("BG/bad", [] { return std::optional<ImageData>(); });
    auto fallback = Sprites::DecodedTexture("BG/bad", own);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(ownDecodes, 1);

    // Nobody took it: a release drops it, and the name decodes afresh.
    Sprites::DecodeAhead("BG/late", ahead);
    Sprites::ReleaseUnused();
    EXPECT_NE(Sprites::DecodedTexture("BG/late", own), nullptr);
    EXPECT_EQ(ownDecodes, 2);
}

TEST(SpritesSize, AnImageOverSixteenMegapixelsIsRefusedFromItsHeader) {
    std::string path = (std::filesystem::temp_directory_path() / ("klondike-size-" + std::to_string(::getpid()))).string();
    struct Case {
        uint32_t width, height;
        bool allowed;
    };
    for (Case c : {Case{4096, 4096, true}, Case{16384, 1024, true}, Case{4097, 4096, false}, Case{16000, 16000, false},
                   Case{1, 16385, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::ofstream(path, std::ios::binary) << PngHeaderClaiming(c.width, c.height);
        Log::Clear();
        auto size = Sprites::ImageSize(path);
        EXPECT_EQ(size.has_value(), c.allowed);
        if (size) {
            EXPECT_EQ(*size, glm::ivec2(int(c.width), int(c.height)));
        }
        EXPECT_EQ(Log::Contains(Sprites::kTooLargeLine), !c.allowed);
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
