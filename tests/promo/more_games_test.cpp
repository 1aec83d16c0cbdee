/*
 * Tests the more-games list from the catalogue request to the finished entries, using a loopback
 * server, real files and a network switch. Online, MoreGames fetches the catalogue, checks it,
 * stores its list and builds a few entries per frame; each AppData entry then finds its icon in
 * storage or fetches it. Offline, nothing is built until MoreGames::isLoaded is set from outside,
 * which makes the panel build from the stored list. That flag is static and also marks the end of
 * a normal build, so tests wait on it. Server answers, stored files and the network state are
 * normally prepared before BuildPanel, because the panel acts on them in the frames that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PromoPanels.h"
#include "app/TableProbe.h"
#include "platform/GroupFader.h"
#include "platform/Log.h"
#include "promo/AppData.h"
#include "promo/MoreGames.h"
#include "promo/PromoFixture.h"
#include "promo/StorageHandler.h"

namespace {

using klondike::AppData;
using klondike::MoreGames;
using json = nlohmann::ordered_json;

// The query is part of the key under which the server stores its answer and counts requests.
constexpr const char* kCataloguePath = "/apps?id=klondike-android";

class MoreGamesTest : public PromoFixture {
protected:
    // The exit pop-up as the game scene has it (a fader, a window with the
    // quit and keep-playing buttons), with the more-games list added by the
    // game's own builder.
    void BuildPanel() {
        auto popup = std::make_unique<engine::Node>("ExitPopup");
        popup->AddComponent<engine::GroupFader>();
        engine::Node* window = popup->CreateChild("Window");
        // The buttons' size in the game scene; the builder moves them below the list.
        window->CreateChild("ExitQuitBtn")->SetSizeDelta({340, 110});
        window->CreateChild("ExitCloseBtn")->SetSizeDelta({340, 110});
        // The pointer is taken before the pop-up moves into the scene; moving the owning pointer
        // does not move the node, so it remains valid.
        more = klondike::PromoPanels::BuildMoreGames(popup.get(), klondike::GameSceneAssets{});
        ASSERT_NE(more, nullptr);
        (void)scene.Instantiate(std::move(popup), root);
    }

    json Entry(int i, const std::string& iconPath) const {
        // Not in alphabetical order: the stored copy keeps the order received.
        return {{"Rating", i},
                {"App_Name", "Game " + std::to_string(i)},
                {"Package_Name", "com.example.game" + std::to_string(i)},
                {"Image", server.Url(iconPath)}};
    }
    // The icon paths match those of ServeIcons, and an entry's position in the list is also its
    // number, which the tests compare with AppData::id.
    json Sheet(int count) const {
        json list = json::array();
        for (int i = 0; i < count; ++i) list.push_back(Entry(i, "/icons/" + std::to_string(i) + ".png"));
        return list;
    }
    // Serves the same picture under every path; positions are told apart by path and file name,
    // not by content.
    void ServeIcons(int count) {
        for (int i = 0; i < count; ++i)
            server.Set("/icons/" + std::to_string(i) + ".png",
                       LoopbackServer::Response(200, "OK", PngOf(Icon()), "Content-Type: image/png\r\n"));
    }

    // Children without an AppData are passed over, while inactive entries are included, which the
    // long-catalogue test depends on.
    std::vector<AppData*> Entries() const {
        std::vector<AppData*> apps;
        for (const auto& child : more->content->children())
            if (auto* app = child->GetComponent<AppData>()) apps.push_back(app);
        return apps;
    }
    // Calling rfind with position 0 can match only at the very start, so this is a prefix test. It
    // suits lines whose ending varies, such as HTTP errors.
    bool HasLineStartingWith(const std::string& prefix) const {
        for (const auto& e : engine::Log::Captured())
            if (e.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    MoreGames* more = nullptr;
};

TEST_F(MoreGamesTest, FirstStartFetchesStoresTheSheetAndBuildsFiveEntriesAFrame) {
    json response = {{"Version", 3}, {"Sheet1", Sheet(12)}};
    // The answer is sent indented, so a compact stored copy shows that the list was written out
    // anew and not cut from the response text.
    server.SetOk(kCataloguePath, response.dump(2));
    ServeIcons(12);
    BuildPanel();

    // One count per frame from the first entry on: 5, 5 and 2 more.
    std::vector<size_t> perFrame;
    ASSERT_TRUE(StepUntil([&] {
        // Frames before the first entry are left out. The final count appears once, so isLoaded
        // must be set in the same frame as the last batch.
        if (size_t n = more->content->childCount()) perFrame.push_back(n);
        return MoreGames::isLoaded;
    }));
    EXPECT_EQ(perFrame, (std::vector<size_t>{5, 10, 12}));
    EXPECT_EQ(server.CountOf(kCataloguePath), 1);
    EXPECT_TRUE(engine::Log::Contains("Requesting data"));
    EXPECT_TRUE(engine::Log::Contains("Setting Up More Games"));
    EXPECT_FALSE(more->spinner->activeSelf());

    // The stored copy is exactly the list, compact, with the entries' own
    // extra members and without what stood beside the list.
    auto stored = files->ReadAllText("App_Data.bin");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, response["Sheet1"].dump());
    // Rating comes first as received; a list sorted by member name would begin with App_Name.
    EXPECT_EQ(stored->rfind(R"([{"Rating":0,"App_Name":"Game 0","Package_Name":)", 0), 0u) << *stored;

    auto apps = Entries();
    // Twelve is also the number of rows times columns that fit, so none of these entries is cut
    // off.
    ASSERT_EQ(apps.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(apps[i]->id, i);
        EXPECT_EQ(apps[i]->appName->text(), "Game " + std::to_string(i));
        EXPECT_EQ(apps[i]->packageName, "com.example.game" + std::to_string(i));
    }

    // Each icon is fetched once, shown top-centred and kept as a PNG by position.
    ASSERT_TRUE(StepUntil([&] {
        for (AppData* app : apps)
            if (!app->iconSprite) return false;
        return true;
    }));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(server.CountOf("/icons/" + std::to_string(i) + ".png"), 1);
        EXPECT_EQ(apps[i]->appIcon->sprite, apps[i]->iconSprite);
        EXPECT_EQ(apps[i]->iconSprite->pivot, glm::vec2(0.5f, 1.0f));
        // The file is named by position alone: entry 3 is stored as app3.png whatever its address
        // or package.
        auto bytes = files->ReadAllBytes("app" + std::to_string(i) + ".png");
        ASSERT_TRUE(bytes) << i;
        // The pictures are compared after decoding, so the stored file need not match the served
        // one byte for byte.
        auto decoded = engine::Images::Decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, Icon());
    }
}

TEST_F(MoreGamesTest, OfflineTheStoredListAndIconsAreUsedOnceLeavingMarksThemLoaded) {
    // A previous run's files, whose icon addresses have changed since.
    json list = json::array();
    // Nothing is served under these addresses. Icons that still appear must have been found by
    // position and not by address.
    for (int i = 0; i < 7; ++i) list.push_back(Entry(i, "/changed/" + std::to_string(i) + ".png"));
    ASSERT_TRUE(files->WriteAllText("App_Data.bin", list.dump()));
    for (int i = 0; i < 7; ++i) {
        auto png = engine::Images::EncodePng(Icon());
        ASSERT_TRUE(files->WriteAllBytes("app" + std::to_string(i) + ".png", *png));
    }
    // The network is switched off before the panel exists, so its first attempt is already an
    // offline one.
    network.reachable = false;
    BuildPanel();
    StepSeconds(0.5f);
    EXPECT_TRUE(engine::Log::Contains("No Internet Available"));
    EXPECT_EQ(more->content->childCount(), 0u);

    // What the table controller does when the player asks to leave offline.
    MoreGames::isLoaded = true;
    ASSERT_TRUE(StepUntil([&] { return more->content->childCount() > 0; }));
    // Seven entries in a single frame are more than the five that a fetched list adds per frame;
    // the stored list is built without batches.
    EXPECT_EQ(more->content->childCount(), 7u) << "all at once from the file";
    auto apps = Entries();
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(apps[i]->id, i);
        ASSERT_TRUE(apps[i]->iconSprite) << "shown from its file at once";
        EXPECT_EQ(apps[i]->iconSprite->texture->width(), 3);
    }
    // isLoaded is still true during these frames, so a second build would show up as 14 children.
    StepSeconds(0.5f);
    EXPECT_EQ(more->content->childCount(), 7u) << "built once";
    EXPECT_TRUE(server.Requests().empty()) << "neither the list nor an icon was fetched";
}

// No catalogue service configured: the game sends nothing at all (no lookup
// of a made-up host every few seconds) and reports the offline state once.
TEST_F(MoreGamesTest, WithoutACatalogueServiceNothingIsSentAndItIsTheOfflineCase) {
    ::unsetenv(MoreGames::kUrlVariable);
    // The address is already settled when this returns, so the variable has to be unset
    // beforehand.
    BuildPanel();
    EXPECT_TRUE(more->url.empty());
    // A long wait gives repeated attempts time to show themselves, as requests or as further log
    // lines.
    StepSeconds(25.0f);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(engine::Log::Count(MoreGames::kNoInternetLine), 1);
    EXPECT_EQ(engine::Log::Count(MoreGames::kRequestingLine), 0);
    EXPECT_FALSE(more->isRequested);
    EXPECT_FALSE(MoreGames::CanFetch());

    // Leaving then builds from the stored list, as offline.
    ASSERT_TRUE(files->WriteAllText("App_Data.bin", json::array({Entry(0, "/icons/0.png")}).dump()));
    // The file was written after the panel was built and is still found, so the stored list is
    // read when the flag is raised and not at start-up.
    MoreGames::isLoaded = true;
    ASSERT_TRUE(StepUntil([&] { return more->content->childCount() > 0; }));
    EXPECT_EQ(more->content->childCount(), 1u);
}

// One unusable answer and how the panel should react to it.
struct BadCatalogue {
    const char* name;
    std::string response;  // the raw HTTP response
    const char* line;      // logged (as a prefix)
    // True for a failed request, which is repeated after a wait; false for an answer that arrived
    // but has unusable content.
    bool askedAgain;
};

// GoogleTest finds this function by the argument's type and prints the case's name in failure
// messages, where it would otherwise dump the bytes of the struct.
void PrintTo(const BadCatalogue& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so the cases share its panel builder and helpers.
class MoreGamesBadResponseTest : public MoreGamesTest, public ::testing::WithParamInterface<BadCatalogue> {};

TEST_P(MoreGamesBadResponseTest, NothingIsBuiltOrStoredAndOnlyTransportErrorsAreRetried) {
    const BadCatalogue& c = GetParam();
    server.Set(kCataloguePath, c.response);
    BuildPanel();
    // The log line marks the moment the answer has been judged; the waits below are counted from
    // there.
    ASSERT_TRUE(StepUntil([&] { return HasLineStartingWith(c.line); }));
    if (c.askedAgain) {
        // The failed request must not be repeated within five seconds, but must be repeated some
        // time later.
        StepSeconds(5.0f);
        EXPECT_EQ(server.CountOf(kCataloguePath), 1) << "a failed request waits before it is asked again";
        ASSERT_TRUE(StepUntil([&] { return server.CountOf(kCataloguePath) >= 2; }));
    } else {
        StepSeconds(1.0f);
        EXPECT_EQ(server.CountOf(kCataloguePath), 1) << "no new request in this run";
        EXPECT_FALSE(more->spinner->activeSelf());
    }
    // These hold for both kinds of failure: no entries, no loaded mark, and no file that a later
    // offline start could mistake for a good list.
    EXPECT_EQ(more->content->childCount(), 0u);
    EXPECT_FALSE(MoreGames::isLoaded);
    EXPECT_FALSE(std::filesystem::exists(DataPath("App_Data.bin")));
}

// With status 200 the request itself succeeds, so a refusal can come only from the body.
std::string Ok(const std::string& body) { return LoopbackServer::Response(200, "OK", body); }

// Starts from a complete entry and removes one member, so that member's absence is the sole reason
// for the refusal.
std::string EntryWithout(const char* member) {
    json entry = {{"App_Name", "A"}, {"Package_Name", "com.a"}, {"Image", "http://127.0.0.1:1/a.png"}};
    entry.erase(member);
    return json{{"Sheet1", json::array({entry})}}.dump();
}

// The cases go through the checks in order: the status, then a body that parses to an object, then
// a Sheet1 that is a list of complete entries. The deeply nested body has 200,000 open brackets
// and must be refused without exhausting the stack. The function at the end supplies the test
// names, which GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BadCatalogues, MoreGamesBadResponseTest,
    ::testing::Values(
        BadCatalogue{"ServerError", LoopbackServer::Response(500, "Internal Server Error", "down"),
                     "Error: HTTP/1.1 500", true},
        BadCatalogue{"NotJson", Ok("<html>maintenance</html>"), MoreGames::kNotObjectLine, false},
        BadCatalogue{"AnArray", Ok("[{\"App_Name\":\"A\"}]"), MoreGames::kNotObjectLine, false},
        BadCatalogue{"NestedTooDeep", Ok("{\"Sheet1\":" + std::string(200000, '[')), MoreGames::kNotObjectLine,
                     false},
        BadCatalogue{"NoSheet", Ok("{\"Sheet2\":[]}"), MoreGames::kBadListLine, false},
        BadCatalogue{"SheetNotAList", Ok("{\"Sheet1\":{\"App_Name\":\"A\"}}"), MoreGames::kBadListLine, false},
        BadCatalogue{"EntryNotAnObject", Ok("{\"Sheet1\":[\"com.a\"]}"), MoreGames::kBadListLine, false},
        BadCatalogue{"EntryWithoutImage", Ok(EntryWithout("Image")), MoreGames::kBadListLine, false},
        BadCatalogue{"EntryWithoutPackage", Ok(EntryWithout("Package_Name")), MoreGames::kBadListLine, false}),
    [](const ::testing::TestParamInfo<BadCatalogue>& info) { return std::string(info.param.name); });

TEST_F(MoreGamesTest, NonTextMembersReadAsTheirJsonText) {
    // A member that is present with null is accepted, unlike a missing one, which makes the list
    // unusable. The number becomes the text 2048 and null becomes the text null.
    json list = json::array({{{"App_Name", 2048}, {"Package_Name", "com.a"}, {"Image", nullptr}}});
    server.SetOk(kCataloguePath, json{{"Sheet1", list}}.dump());
    BuildPanel();
    ASSERT_TRUE(StepUntil([&] { return MoreGames::isLoaded; }));
    auto apps = Entries();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]->appName->text(), "2048");
    EXPECT_EQ(apps[0]->appIconUrl, "null");
    EXPECT_TRUE(engine::Log::Contains(AppData::kBadIconUrlLine)) << "not an address: nothing is fetched";
}

TEST_F(MoreGamesTest, IconsThatCannotBeFetchedKeepTheTemplatePictureAndAStaleFileIsReplaced) {
    // The four positions cover different outcomes: 0 has no served file and gets a 404, 1 receives
    // text in place of a picture, 2 is fetched properly, and 3 names a local file.
    json list = json::array({Entry(0, "/icons/missing.png"), Entry(1, "/icons/text.png"), Entry(2, "/icons/2.png")});
    list.push_back({{"App_Name", "Local"}, {"Package_Name", "com.local"}, {"Image", "file:///etc/passwd"}});
    server.SetOk(kCataloguePath, json{{"Sheet1", list}}.dump());
    server.SetOk("/icons/text.png", "this is not a picture");
    ServeIcons(3);
    // A stored icon for position 2 that no longer decodes.
    ASSERT_TRUE(files->WriteAllText("app2.png", "garbage"));
    BuildPanel();
    ASSERT_TRUE(StepUntil([&] { return MoreGames::isLoaded; }));
    auto apps = Entries();
    ASSERT_EQ(apps.size(), 4u);
    // The checks below are mostly about things that did not happen, so all transfers must be over
    // first. The two extra frames let the entries handle the last answers.
    ASSERT_TRUE(StepUntil([&] { return apps[2]->iconSprite != nullptr && server.CountOf("/icons/text.png") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return http.Idle(); }));
    Step(2);

    EXPECT_TRUE(HasLineStartingWith("HTTP/1.1 404")) << "the error text is logged";
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(apps[i]->iconSprite, nullptr) << i;
        // The panel is built with empty assets, so the template's own picture is null here.
        EXPECT_EQ(apps[i]->appIcon->sprite, nullptr) << "the template's picture stays";
        EXPECT_FALSE(std::filesystem::exists(DataPath("app" + std::to_string(i) + ".png"))) << i;
    }
    // The file that would not decode did not block the entry: the icon was fetched again and
    // written over it.
    auto replaced = files->ReadAllBytes("app2.png");
    ASSERT_TRUE(replaced);
    auto decoded = engine::Images::Decode(*replaced);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, Icon());
    // The file address in position 3 must not have been turned into a request to the server
    // either.
    for (const auto& path : server.Requests()) EXPECT_EQ(path.find("passwd"), std::string::npos);
}

// An icon whose header claims 4096 x 4096 is refused by that size alone: the
// rest of the file is not even a picture, and nothing tries to decode it.
TEST_F(MoreGamesTest, AnOversizedIconIsRefusedByItsHeaderBeforeDecoding) {
    // The explicit length is needed because the text contains zero bytes. The 24 bytes are the
    // 8-byte PNG signature, a 4-byte chunk length, the name IHDR, and the width and height, each
    // 0x1000 in big-endian order, which is 4096.
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x10\0\0\0\x10\0", 24);
    server.Set("/icons/huge.png", LoopbackServer::Response(200, "OK", head + std::string(1000, 'x'),
                                                            "Content-Type: image/png\r\n"));
    server.SetOk(kCataloguePath, json{{"Sheet1", json::array({Entry(0, "/icons/huge.png")})}}.dump());
    BuildPanel();
    // The list counts as loaded without waiting for icons, so the request for this one is awaited
    // as well.
    ASSERT_TRUE(StepUntil([&] { return MoreGames::isLoaded && server.CountOf("/icons/huge.png") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return engine::Log::Contains(AppData::kIconTooLargeLine); }));
    // A decoding attempt on the filler bytes would have logged this line, so its absence shows
    // that the size check comes first.
    EXPECT_FALSE(engine::Log::Contains(engine::Images::kDecodeFailedLine)) << "refused before decoding";
    EXPECT_EQ(Entries().at(0)->iconSprite, nullptr);
    EXPECT_FALSE(std::filesystem::exists(DataPath("app0.png")));
}

TEST_F(MoreGamesTest, EntriesOpenTheirStorePageAndRefuseNamesThatAreNotPackages) {
    // The accepted name consists of letters, digits, dots and an underscore. The refused ones
    // contain an ampersand, a space or a line break, or are empty.
    struct Case {
        std::string package;
        std::string opened;  // empty: nothing
    };
    const Case cases[] = {
        {"com.example.klondike_2", "market://details?id=com.example.klondike_2"},
        {"com.example&id=other", ""},
        {"com.example game", ""},
        {"com.example\nhttp://elsewhere", ""},
        {"", ""},
    };
    BuildPanel();
    for (const Case& c : cases) {
        engine::Node* made = scene.Instantiate(more->appPrefab(), more->content);
        auto* entry = made->GetComponent<AppData>();
        ASSERT_NE(entry, nullptr);
        // The name is set directly, without SetupApp, so the check under test has to happen at the
        // click.
        entry->packageName = c.package;
        // The list of opened addresses grows over the loop, so each case compares with the length
        // just before its own click.
        size_t before = app.OpenedUrls().size();
        entry->OnClick();
        if (c.opened.empty()) {
            EXPECT_EQ(app.OpenedUrls().size(), before) << c.package;
        } else {
            ASSERT_EQ(app.OpenedUrls().size(), before + 1);
            EXPECT_EQ(app.OpenedUrls().back(), c.opened);
        }
    }
}

TEST_F(MoreGamesTest, PanelCloseHidesItAndExitQuits) {
    BuildPanel();
    auto* fader = more->node()->GetComponent<engine::GroupFader>();
    // The panel starts out visible, so that the zero opacity below is the work of close.
    fader->SetAlpha(1);
    more->close();
    EXPECT_EQ(fader->alpha(), 0.0f);
    EXPECT_FALSE(fader->interactable);
    // Opacity alone would not be enough: an invisible panel that still blocks raycasts would
    // swallow touches meant for the table.
    EXPECT_FALSE(fader->blocksRaycasts);
    EXPECT_FALSE(app.QuitRequested());
    more->Exit();
    EXPECT_TRUE(app.QuitRequested());
}

// A catalogue longer than the list's three rows shows what fits (the first
// twelve) and nothing of it reaches the pop-up's buttons: with twenty
// entries the quit button used to lie under the thirteenth.
TEST_F(MoreGamesTest, ALongCatalogueIsCutToTheRowsThatFitAndLeavesTheButtonsClear) {
    json response = {{"Sheet1", Sheet(20)}};
    server.SetOk(kCataloguePath, response.dump());
    BuildPanel();
    ASSERT_TRUE(StepUntil([] { return MoreGames::isLoaded; }));
    // One more frame passes before positions and visibility are measured.
    Step();
    auto apps = Entries();
    ASSERT_EQ(apps.size(), 20u) << "every entry is built";
    // Entries and buttons are all measured in scene coordinates, which makes rectangles from
    // different parents comparable.
    engine::Rect list = klondike::TableProbe::SceneRect(*more->content);
    int shown = 0;
    for (AppData* app : apps) {
        if (!app->node()->activeInHierarchy()) continue;
        // With shown counting from zero, each visible entry must have the next id. A gap or a
        // changed order fails here, not just a wrong total.
        EXPECT_EQ(app->id, shown) << "the first entries stay, in order";
        ++shown;
        engine::Rect r = klondike::TableProbe::SceneRect(*app->node());
        // The tolerance of 0.01 on every side absorbs floating-point rounding in the layout.
        EXPECT_TRUE(r.x >= list.x - 0.01f && r.y >= list.y - 0.01f && r.x + r.width <= list.x + list.width + 0.01f &&
                    r.y + r.height <= list.y + list.height + 0.01f)
            << "entry " << app->id << " leaves the list";
    }
    // Three rows of four entries; the other eight exist but are inactive.
    EXPECT_EQ(shown, 12);
    engine::Node* window = more->node()->FindChild("Window");
    // The first two buttons were put in the window by BuildPanel; the other two come from the
    // game's builder.
    for (const char* button : {"ExitQuitBtn", "ExitCloseBtn", "RateUsBtn", "OtherAppsBtn"}) {
        engine::Rect b = klondike::TableProbe::SceneRect(*window->FindChild(button));
        // The y axis points up, so a button's top edge is y plus height, and it may touch but not
        // pass the list's lower edge.
        EXPECT_LE(b.y + b.height, list.y) << button << " lies under the list";
    }
}

}  // namespace
