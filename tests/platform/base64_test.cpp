#include <gtest/gtest.h>

#include <random>

#include "platform/Base64.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain));
    }
}

TEST(Base64, UsesTheStandardAlphabetForHighBits) {
    EXPECT_EQ(Base64::Encode({0xFB, 0xFF, 0xBF}), "+/+/");
    EXPECT_EQ(Base64::Decode("+/+/"), (std::vector<uint8_t>{0xFB, 0xFF, 0xBF}));
    EXPECT_EQ(Base64::Decode("-_-_"), std::nullopt);  // the URL-safe alphabet is not ours
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
    std::mt19937 rng(12345);
    for (size_t length = 0; length < 200; ++length) {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) b = uint8_t(rng());
        auto decoded = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(decoded) << length;
        EXPECT_EQ(*decoded, bytes) << length;
    }
}

TEST(Base64, SkipsSurroundingWhitespaceAndLineBreaks) {
    const std::pair<const char*, const char*> accepted[] = {
        {"  Zm9vYmFy\n", "foobar"},
        {"\t\r\nZm9vYmFy \f\v", "foobar"},
        {"Zm9v\nYmFy", "foobar"},
        {"Zm9v\r\nYmFy\r\n", "foobar"},
        {"Zm\n9vYm\r\nFy", "foobar"},
        {"Zm9vYg\n==", "foob"},
    };
    for (const auto& [text, plain] : accepted) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Decode(text), Bytes(plain));
    }
}

TEST(Base64, RefusesAnythingNotCanonical) {
    const char* refused[] = {
        "Zm9",         // length not a multiple of 4
        "Zm9vY",       //
        "Zg",          // padding missing
        "Zg=",         //
        "Zg===",       // too much padding
        "====",        //
        "Z===",        //
        "Zm=v",        // padding in the middle of a group
        "Zg==Zm9v",    // padding before the end
        "Zm9v YmFy",   // a space inside
        "Zm9v\tYmFy",  // a tab inside
        "Zm9v!mFy",    // outside the alphabet
        "Zm9v\x80mFy",  // a byte above ASCII
        "Zh==",        // unused bits set after one byte
        "Zm9=",        // unused bits set after two bytes
        "Zm+=",        //
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Decode(text), std::nullopt);
    }
    EXPECT_EQ(Base64::Decode(std::string_view("Zm9v\0mFy", 8)), std::nullopt);
}

TEST(Base64, EmptyAndBlankInputDecodeToNothing) {
    EXPECT_EQ(Base64::Decode(""), std::vector<uint8_t>{});
    EXPECT_EQ(Base64::Decode(" \r\n "), std::vector<uint8_t>{});
}

}  // namespace
}  // namespace engine
