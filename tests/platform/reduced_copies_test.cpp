#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprites.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An atlas of 13 × 4 cells of 40 × 60 and its reduced copies, each file in
// a colour of its own, so the prepared pixels tell which file was decoded.
class ReducedCopiesTest : public ::testing::Test {
protected:
    ReducedCopiesTest() {
        Log::Clear();
        Sprites::Clear();
        folder = fs::temp_directory_path() / ("klondike-reduced-" + std::to_string(::getpid()));
        fs::create_directories(folder / "faces");
        previous = Resources::AssetFolder();
        Resources::SetAssetFolder(folder.string());
    }
    ~ReducedCopiesTest() override {
        Sprites::Clear();
        Resources::SetAssetFolder(previous);
        fs::remove_all(folder);
    }
    void Write(const std::string& name, int cellW, int cellH, uint8_t red) {
        ImageData image{13 * cellW, 4 * cellH, {}};
        for (int i = 0; i < image.width * image.height; ++i) image.rgba.insert(image.rgba.end(), {red, 0, 0, 255});
        auto png = Images::EncodePng(image);
        std::ofstream(folder / "faces" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    // The red of the pixels prepared for cells of that size, and their width.
    std::pair<int, int> Prepared(glm::ivec2 cell) {
        auto texture = Sprites::LoadTexture("faces/atlas.png");
        if (!texture) return {-1, -1};
        Sprites::PrefetchGrid("faces/atlas.png", 13, 4, cell);
        texture->TakePending(/*wait=*/true);
        const ImageData* image = texture->image();
        if (!image || image->rgba.empty()) return {-1, -1};
        return {image->rgba[0], image->width};
    }
    fs::path folder;
    std::string previous;
};

TEST_F(ReducedCopiesTest, TheSmallestCopyStillCoveringTheCellIsDecoded) {
    Write("atlas.png", 40, 60, 100);
    Write("atlas_div2.png", 20, 30, 150);
    Write("atlas_div4.png", 10, 15, 200);
    struct Case {
        glm::ivec2 cell;
        int red;  // which file
    } cases[] = {
        {{8, 12}, 200},   // under the quarter copy's cells
        {{10, 15}, 200},  // exactly the quarter copy's cells
        {{11, 15}, 150},  // one axis wider than a quarter: the half copy
        {{10, 16}, 150},
        {{20, 30}, 150},
        {{21, 30}, 100},  // larger than the half copy: the atlas itself
        {{40, 60}, 100},
        {{80, 120}, 100},  // larger than the atlas: its own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "x" << c.cell.y);
        auto [red, width] = Prepared(c.cell);
        EXPECT_EQ(red, c.red);
        // Whichever file, the cells are made the size asked for (at most the atlas's own).
        EXPECT_EQ(width, 13 * std::min(c.cell.x, 40));
    }
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(ReducedCopiesTest, WithoutCopiesOrWithOnlyTheHalfTheLargestPresentIsUsed) {
    Write("atlas.png", 40, 60, 100);
    EXPECT_EQ(Prepared({8, 12}).first, 100);
    Write("atlas_div2.png", 20, 30, 150);
    EXPECT_EQ(Prepared({9, 12}).first, 150);  // a new size: prepared again
    EXPECT_EQ(Sprites::ReducedCopyPath("a/b/set1.png", 4), "a/b/set1_div4.png");
}

TEST_F(ReducedCopiesTest, ACopyThatIsNotAPictureIsPassedOver) {
    Write("atlas.png", 40, 60, 100);
    Write("atlas_div2.png", 20, 30, 150);
    std::ofstream(folder / "faces/atlas_div4.png") << "not a picture";
    EXPECT_EQ(Prepared({8, 12}).first, 150);
}

}  // namespace
}  // namespace engine
