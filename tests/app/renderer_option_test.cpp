/*
 * Parses argument lists directly, without starting a game, to pin down which renderer choices are
 * accepted, what an absent option means and how a bad one is reported.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace klondike {
namespace {

TEST(RendererOption, NamesTheRendererOrIsAnError) {
    using R = GameOptions::Renderer;
    EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{}).options.renderer, R::Automatic);
    EXPECT_EQ(CommandLine::Parse({"--renderer", "software"}).options.renderer, R::Software);
    EXPECT_EQ(CommandLine::Parse({"--renderer", "gl"}).options.renderer, R::OpenGL);
    // Three ways to fail: the value is absent, unknown, or present but empty.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--renderer"},
                                                std::vector<std::string>{"--renderer", "vulkan"},
                                                std::vector<std::string>{"--renderer", ""}}) {
        auto r = CommandLine::Parse(bad);
        // The printed size is 1 for the absent value and 2 for both others.
        EXPECT_EQ(r.exitCode, 2) << bad.size();
        EXPECT_NE(r.error.find("--renderer"), std::string::npos) << r.error;
    }
    EXPECT_NE(CommandLine::Usage().find("--renderer"), std::string::npos);
}

}  // namespace
}  // namespace klondike
