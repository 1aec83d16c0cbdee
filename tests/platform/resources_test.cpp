#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file is read whole whatever its size says: at its size in one go, past
// it when it tells none (as /proc's files do), and a folder reads as nothing.
TEST(ResourcesTest, AFileIsReadWholeWhatEverItsSizeSays) {
    const fs::path folder = fs::temp_directory_path() / ("klondike-resources-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<unsigned char> pattern(300000);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<unsigned char>(i * 7 + i / 251);
    std::ofstream(folder / "big.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(pattern.data()), std::streamsize(pattern.size()));
    std::ofstream(folder / "empty.bin");

    EXPECT_EQ(Resources::ReadFile((folder / "big.bin").string()), pattern);
    EXPECT_EQ(Resources::ReadFile((folder / "empty.bin").string()), std::vector<unsigned char>{});
    EXPECT_EQ(Resources::ReadFile((folder / "missing.bin").string()), std::nullopt);
    auto status = Resources::ReadFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(std::string(status->begin(), status->end()).find("Name:"), std::string::npos);
    auto asFolder = Resources::ReadFile(folder.string());
    EXPECT_TRUE(!asFolder || asFolder->empty());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
