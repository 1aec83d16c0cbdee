/*
 * Plays a first run in which the start files arrive only when the test says so. The held-back
 * folder records each request and lets the test report progress, deliver a file or fail it; the
 * game acts on that in its next steps. The order matters: partial progress, one file in and one
 * failed, Retry, then the swap from loader to game scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/TableProbe.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "promo/WebGLLoader.h"
#include "support/HeldBackAssets.h"
#include "support/TempFolder.h"

namespace {

// A web page's first run: the chosen face set and table are still on the
// site. The loader shows how far their download is, says so when one fails
// and fetches it again on Retry, and the table is dealt only once both are in.
TEST(GameLoaderTest, TheTableIsDealtOnlyOnceTheStartFilesAreInAndAFailureIsRetried) {
    engine::Log::SetEcho(false);
    const std::string faces = "faces/set1.png", table = "BG/BG (1).txt";
    // The third file is held back as well, though nothing here should ask for it; a request would
    // show in the list.
    HeldBackAssets files({faces, table, "faces/set5.png"});
    TempFolder data;
    klondike::GameOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = data.path().string();
    options.assets = files.folder();
    klondike::Game game(options);
    ASSERT_TRUE(game.Start());
    auto& scene = game.scene();
    EXPECT_TRUE(scene.Find("Loader"));
    EXPECT_FALSE(scene.Find("Stock")) << "no table before its art";
    EXPECT_EQ(files.requests(), (std::vector<std::string>{faces, table})) << "only what the first deal shows";

    files.Report(faces, 500, 1000);
    game.Step();
    // This node belongs to the loader, so the pointer is used only until the game scene takes
    // over.
    engine::Node* failure = scene.Find("Loader")->FindDescendant("LoadFailed");
    ASSERT_TRUE(failure);
    auto text = [&] { return scene.Find("LoadingText")->GetComponent<engine::Text>()->text(); };
    // Half of one file out of two: (0.5 + 0) / 2 = 0.25.
    EXPECT_FLOAT_EQ(scene.Find("ProgressFill")->anchorMax().x, 0.25f);
    EXPECT_EQ(text(), "Loading... 25 %");
    EXPECT_FALSE(klondike::TableProbe::IsShown(*failure));

    files.Arrive(faces);
    files.Fail(table);
    for (int i = 0; i < 30; ++i) game.Step();
    EXPECT_FALSE(scene.Find("Stock")) << "half the files is not a table";
    EXPECT_TRUE(klondike::TableProbe::IsShown(*failure));
    EXPECT_EQ(text(), klondike::WebGLLoader::kFailedText);

    ASSERT_TRUE(game.PressControl("RetryBtn"));
    game.Step();
    // Two requests at the start plus one for the table; the faces already in are not fetched
    // again.
    EXPECT_EQ(files.requests().size(), 3u);
    EXPECT_EQ(files.requests().back(), table) << "only the missing file again";
    EXPECT_FALSE(klondike::TableProbe::IsShown(*failure));
    files.Arrive(table);
    game.Step();
    game.Step();
    // Asks the game for its scene anew, since `scene` was bound while the loader was still
    // showing.
    ASSERT_TRUE(game.scene().Find("Stock")) << "the game scene replaced the loader";
    EXPECT_FALSE(game.scene().Find("Loader"));
    // Runs well past the swap, so a late extra request or a repeated failure line would be counted
    // below.
    for (int i = 0; i < 240; ++i) game.Step();
    EXPECT_EQ(engine::Log::Count(klondike::WebGLLoader::kFailedLine), 1);
    EXPECT_EQ(files.requests().size(), 3u) << "the other sets wait for the shop";
    engine::Log::SetEcho(true);
}

}  // namespace
