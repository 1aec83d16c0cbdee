/*
 * Saves JSON arrays under a name, reads them back, and checks both the stored bytes and the
 * refusals: bad names, oversized files and texts that are no array give nullopt plus a log line.
 * The fixture supplies the data directory and raw file access, so a test can look behind the
 * handler or plant a damaged file. The plain tests at the end cover the nesting limit and the
 * web-link check, which need no files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "promo/JsonText.h"
#include "promo/PromoFixture.h"
#include "promo/StorageHandler.h"
#include "promo/StoreLinks.h"

namespace {

using klondike::StorageUtilities::StorageHandler;
using json = nlohmann::ordered_json;

using StorageHandlerTest = PromoFixture;

TEST_F(StorageHandlerTest, SavesCompactUtf8AndReadsTheSameArrayBack) {
    // ordered_json keeps members as written; a sorting json type would put Image before
    // Package_Name and break the byte comparison below.
    json list = json::parse(R"([{"App_Name":"Solitär ♠","Package_Name":"com.a","Image":"https://x/1.png","n":[1,2]}])");
    ASSERT_TRUE(StorageHandler::SaveData(list, "App_Data"));
    std::ifstream in(DataPath("App_Data.bin"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, R"([{"App_Name":"Solitär ♠","Package_Name":"com.a","Image":"https://x/1.png","n":[1,2]}])")
        << "no indentation, no byte-order mark, members in order";
    EXPECT_EQ(StorageHandler::LoadData("App_Data"), std::optional<json>(list));

    // Replaced whole.
    ASSERT_TRUE(StorageHandler::SaveData(json::array(), "App_Data"));
    EXPECT_EQ(StorageHandler::LoadData("App_Data"), std::optional<json>(json::array()));
}

TEST_F(StorageHandlerTest, MissingFilesAreNothingAndDamagedOrForeignOnesAreRefused) {
    EXPECT_EQ(StorageHandler::LoadData("App_Data"), std::nullopt);
    EXPECT_TRUE(engine::Log::Captured().empty()) << "a missing file is no error";

    // An object, a cut-off array, an empty file, and a well-formed array refused for its 100
    // levels of nesting.
    const std::string damaged[] = {"{}", "[1, 2", "", std::string(100, '[') + std::string(100, ']')};
    for (const std::string& text : damaged) {
        engine::Log::Clear();
        ASSERT_TRUE(files->WriteAllText("App_Data.bin", text));
        EXPECT_EQ(StorageHandler::LoadData("App_Data"), std::nullopt) << text;
        EXPECT_TRUE(engine::Log::Contains(StorageHandler::kNotArrayLine)) << text;
    }

    engine::Log::Clear();
    // The brackets push the file two bytes over the limit. Blanks inside an array are valid JSON,
    // so size is the one ground for refusal. The temporary stream closes at the end of the
    // statement, before the load.
    std::ofstream(DataPath("Big.bin")) << '[' << std::string(StorageHandler::kMaxFileBytes, ' ') << ']';
    EXPECT_EQ(StorageHandler::LoadData("Big"), std::nullopt);
    EXPECT_TRUE(engine::Log::Contains(StorageHandler::kTooLargeLine));

    for (const char* name : {"../App_Data", "/tmp/x", "a/b", "", "name.with.dots"}) {
        engine::Log::Clear();
        EXPECT_FALSE(StorageHandler::SaveData(json::array(), name)) << name;
        EXPECT_EQ(StorageHandler::LoadData(name), std::nullopt) << name;
        EXPECT_TRUE(engine::Log::Contains(StorageHandler::kBadNameLine)) << name;
    }
    // Where "../App_Data" would land if the name were joined to the directory unchecked.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir).parent_path() / "App_Data.bin"));
}

TEST(JsonTextTest, DepthIsCountedOutsideStringsOnly) {
    // The object is level 1 and the nested arrays are 2 and 3, so a depth equal to the limit
    // passes; the next case has one array more and reaches 4.
    EXPECT_TRUE(klondike::JsonText::WithinDepth(R"({"a":"[[[[[[[[[[","b":[[1]]})", 3));
    EXPECT_FALSE(klondike::JsonText::WithinDepth(R"({"a":[[[1]]]})", 3));
    EXPECT_TRUE(klondike::JsonText::WithinDepth(R"({"a":"\"[[[[[["})", 1)) << "an escaped quote stays in the string";
    EXPECT_EQ(klondike::JsonText::TextOf(json("plain")), "plain");
    EXPECT_EQ(klondike::JsonText::TextOf(json::parse(R"({"k":[1,true]})")), R"({"k":[1,true]})");
}

TEST(StoreLinksTest, OnlyWebAddressesWithAHostCount) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://catalogue.example/apps", true}, {"HTTP://127.0.0.1:8080/x?id=1", true},
        {"https://", false},                       {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},             {"market://details?id=com.a", false},
        {"https://a.example/x y", false},          {"https://a.example/\n", false},
        {"javascript:alert(1)", false},            {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(klondike::StoreLinks::IsWebLink(c.url), c.web) << c.url;
}

}  // namespace
