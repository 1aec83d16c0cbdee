// The game in a real (offscreen) window: its frames run through the engine's
// one real-time loop, which installs what the window's renderer offers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/TableProbe.h"
#include "scoring/MatchStatistics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MemoryHttp.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/TextCache.h"
#include "platform/Window.h"
#include "support/GameFixture.h"

namespace {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver = old;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "klondike-window-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dataDir = made;
        klondike::GameOptions options;
        options.seed = 1;
        options.dataDir = dataDir;
        options.assets = KLONDIKE_ASSETS;
        options.offline = true;
        game = std::make_unique<klondike::Game>(options);
        if (!game->Start()) GTEST_SKIP() << "no offscreen video driver";
    }
    void TearDown() override {
        game.reset();
        engine::Log::SetEcho(true);
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
        if (oldDriver) ::setenv("SDL_VIDEODRIVER", oldDriver->c_str(), 1);
        else ::unsetenv("SDL_VIDEODRIVER");
    }

    std::optional<std::string> oldDriver;
    std::string dataDir;
    std::unique_ptr<klondike::Game> game;
};

// Drawing the table fills the renderer's text cache; releasing unused
// assets (as a new deal and a theme change do) drops the labels no longer
// shown, keeps those on screen, and the next picture is drawn again.
TEST_F(GameWindowTest, ReleasingUnusedAssetsReachesTheWindowsRenderer) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game->realTime().Step());
    ASSERT_GT(game->realTime().stats().draws, 0);
    engine::Renderer& renderer = game->window()->renderer();
    const size_t shown = renderer.textCache().size();
    ASSERT_GT(shown, 0u);
    // A label drawn once and then hidden is what a release drops.
    engine::Node* label = game->scene().roots().front()->CreateChild("Released label");
    label->AddComponent<engine::Text>()->SetText("Shown for one frame");
    ASSERT_TRUE(renderer.Prepare(game->scene()));
    ASSERT_EQ(renderer.textCache().size(), shown + 1);
    label->SetActive(false);
    renderer.Prepare(game->scene());
    engine::Resources::UnloadUnusedAssets();
    EXPECT_EQ(renderer.textCache().size(), shown);
    EXPECT_TRUE(renderer.Prepare(game->scene()));
}

// A key pressed while the loop sleeps wakes it: the stock is drawn in the
// next turn, not at the clock's next tick (and with the clock stopped, as
// after a win, not only when the mouse happens to move).
TEST_F(GameWindowTest, AKeyWakesTheSleepingLoop) {
    klondike::TableProbe probe(game->scene());
    ASSERT_TRUE(game->realTime().Step());  // the deal starts
    for (int i = 0; i < 2000 && !probe.IsSettled(); ++i) ASSERT_TRUE(game->realTime().Step());
    ASSERT_TRUE(probe.IsSettled()) << "the deal never came to rest";
    ASSERT_TRUE(klondike::MatchStatistics::instance);
    klondike::MatchStatistics::instance->StopTime();
    // Nothing is due: the loop sleeps through a turn without a frame.
    int64_t frames = game->realTime().stats().frames;
    ASSERT_TRUE(game->realTime().Step());
    ASSERT_EQ(game->realTime().stats().frames, frames) << "something else keeps the loop awake";
    auto waste = probe.CodesIn(probe.Pile("Waste"));

    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&space);
    ASSERT_TRUE(game->realTime().Step());
    for (int i = 0; i < 2000 && !probe.IsSettled(); ++i) ASSERT_TRUE(game->realTime().Step());
    EXPECT_EQ(probe.CodesIn(probe.Pile("Waste")).size(), waste.size() + 1);
}

// Played in the window with every kept frame checked against the table
// built whole: clock ticks keep all but their label, pointer moves and
// moves of cards build it whole, and no kept frame ever differs.
TEST_F(GameWindowTest, KeptFramesShowWhatTheTableShowsThroughAGame) {
    engine::Renderer::SetCheckKeptFrames(true);
    struct Unset {
        ~Unset() { engine::Renderer::SetCheckKeptFrames(false); }
    } unset;
    klondike::TableProbe probe(game->scene());
    auto settle = [&] {
        for (int i = 0; i < 3000 && !probe.IsSettled(); ++i) ASSERT_TRUE(game->realTime().Step());
        ASSERT_TRUE(probe.IsSettled());
    };
    auto press = [&](SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        ASSERT_TRUE(game->realTime().Step());
        settle();
    };
    auto hover = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(game->window()->sdlWindow());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        ASSERT_TRUE(game->realTime().Step());
    };
    ASSERT_TRUE(game->realTime().Step());
    settle();
    for (int i = 0; i < 4; ++i) press(SDLK_SPACE);
    press(SDLK_h);
    press(SDLK_z, KMOD_CTRL);
    for (int y = 20; y < 960; y += 60) hover(270, y);
    // The clock ticks while nothing else moves.
    const engine::Renderer& renderer = game->window()->renderer();
    const int64_t labels = renderer.buildCounts().labels;
    const double until = SDL_GetTicks64() / 1000.0 + 2.2;
    while (SDL_GetTicks64() / 1000.0 < until) ASSERT_TRUE(game->realTime().Step());

    EXPECT_EQ(renderer.keptFrameMismatches(), 0);
    EXPECT_EQ(engine::Log::Count(engine::Renderer::kKeptFrameDiffersLine), 0);
    EXPECT_GE(renderer.buildCounts().labels - labels, 2) << "the clock's ticks built the table whole";
    EXPECT_GT(renderer.buildCounts().whole, 10);
}

}  // namespace

// Finished downloads and advert events reach the game in the input phase
// before the pointer's events of the same frame.
class InputPhaseOrderTest : public GameFixture {
protected:
    // The dealt table's in-memory web, or null.
    engine::MemoryHttp* DealtWithHttp() {
        StartGame();
        return Settle() ? dynamic_cast<engine::MemoryHttp*>(&engine::Http::Current()) : nullptr;
    }
};

TEST_F(InputPhaseOrderTest, DownloadsAreHandedOverBeforeThePointersEvents) {
    auto* http = DealtWithHttp();
    ASSERT_TRUE(http);
    std::optional<size_t> pointerEventsWaiting;
    http->Get("http://127.0.0.1/none", false, [&](const engine::HttpResult&) {
        pointerEventsWaiting = engine::Input::PendingCount();
    });
    game->TapAt({5, 5});
    ASSERT_TRUE(pointerEventsWaiting);
    EXPECT_EQ(*pointerEventsWaiting, 2u) << "the pointer's press and release were taken first";
}

// A download that finished while the loop slept is handed over in the frame
// that ends the sleep, with the input, not in a frame replaying the time
// slept: what it starts then plays from its first frame.
TEST_F(InputPhaseOrderTest, WhatArrivedInASleepWaitsForTheFrameThatEndsIt) {
    auto* http = DealtWithHttp();
    ASSERT_TRUE(http);
    std::optional<bool> heldBack;
    http->Get("http://127.0.0.1/none", false, [&](const engine::HttpResult&) { heldBack = engine::Input::heldBack(); });
    game->Idle(1.5);
    game->Step();
    ASSERT_TRUE(heldBack.has_value());
    EXPECT_FALSE(*heldBack) << "handed over while the sleep was replayed";
}
