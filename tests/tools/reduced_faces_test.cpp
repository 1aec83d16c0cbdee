/*
 * Checks that the reduced PNG copies of the card-face atlases match the full-size ones. The test
 * decodes an atlas and its copies, compares their dimensions, then compares sample cells through
 * CellMean, because averages stay comparable between sizes where single pixels do not. A missing
 * atlas file skips the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Images.h"
#include "platform/Sprites.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KLONDIKE_ASSETS;

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mean colour (alpha-weighted) and mean alpha of one atlas cell.
std::array<double, 4> CellMean(const engine::ImageData& atlas, int column, int row) {
    const int w = atlas.width / 13, h = atlas.height / 4;
    std::array<double, 4> sum{};
    for (int y = row * h; y < (row + 1) * h; ++y)
        for (int x = column * w; x < (column + 1) * w; ++x) {
            const uint8_t* p = &atlas.rgba[(size_t(y) * atlas.width + x) * 4];
            for (int c = 0; c < 3; ++c) sum[c] += double(p[c]) * p[3];
            sum[3] += p[3];
        }
    // Divide the colours before the next step turns the alpha total into a mean. A fully
    // transparent cell totals 0, and the floor of 1 gives it colour 0 instead of dividing by zero.
    for (int c = 0; c < 3; ++c) sum[c] /= std::max(sum[3], 1.0);
    sum[3] /= double(w * h);
    return sum;
}

// Each face set's reduced copies are its atlas at a half and a quarter of
// the size, cell for cell: the same cards, only smaller.
TEST(ReducedFaceCopies, AreTheAtlasShrunkCellByCell) {
    for (int set = 1; set <= 7; ++set) {
        const std::string file = (kRoot / ("faces/set" + std::to_string(set) + ".png")).string();
        if (!fs::exists(file)) GTEST_SKIP() << "no generated card faces in " << kRoot;
        auto atlas = engine::Images::Decode(ReadFile(file));
        ASSERT_TRUE(atlas) << file;
        for (int factor : engine::Sprites::kReductions) {
            SCOPED_TRACE(testing::Message() << "set " << set << " reduced " << factor);
            auto copy = engine::Images::Decode(ReadFile(engine::Sprites::ReducedCopyPath(file, factor)));
            ASSERT_TRUE(copy);
            // Multiplying back, rather than dividing the atlas, also fails when its size is not a
            // multiple of factor.
            EXPECT_EQ(copy->width * factor, atlas->width);
            EXPECT_EQ(copy->height * factor, atlas->height);
            // Cells are numbered row by row, 13 to a row: 38 = 2 * 13 + 12 is column 12, row 2.
            for (int cell : {0, 12, 14, 25, 38, 51}) {
                auto want = CellMean(*atlas, cell % 13, cell / 13), seen = CellMean(*copy, cell % 13, cell / 13);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], want[c], 2.0) << "cell " << cell << " channel " << c;
                EXPECT_NEAR(seen[3], want[3], 2.0) << "cell " << cell << " alpha";
            }
        }
    }
}

}  // namespace
