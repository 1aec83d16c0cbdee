#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assist/Autocomplete.h"
#include "assist/HintManager.h"
#include "BenchGame.h"
#include "piles/Tableau.h"
#include "platform/Log.h"
#include "platform/OffscreenRenderTarget.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/Sprites.h"
#include "platform/SimulatedPointer.h"
#include "platform/Time.h"
#include "table/BoardManager.h"
#include "undo/SaveManager.h"

// The real game scene, headless, on the manual clock: whole frames in the
// situations a player meets most (at rest, during a deal, during
// autocomplete), the work done after every landing and before every move,
// and a software-drawn frame. Each benchmark checks its situation before it
// times anything and skips with the reason when the table is not in it.

namespace {

using klondike::BoardManager;
using klondike::bench::BenchGame;

bool Fail(benchmark::State& state, const std::string& error) {
    if (error.empty()) return false;
    state.SkipWithError(error.c_str());
    return true;
}

// ---------------------------------------------------------------- frames

// The dealt table with nothing moving: what every idle frame of a game costs
// (clock label, orientation poll, input, layout).
void BM_FrameAtRest(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, g.Start())) return;
    if (!g.Settle()) return (void)Fail(state, "the deal never landed");
    for (auto _ : state) g.Step();
    // Still at rest: a frame that started work would be a different benchmark.
    if (!g.probe().IsSettled()) Fail(state, "the table started moving");
}
BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMicrosecond);

// Frames while the 52 cards fly to the columns and the stock. When a deal
// has landed the next new game starts (untimed), so every timed frame is one
// of a deal in flight.
void BM_FrameWhileDealing(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, g.Start())) return;
    auto dealing = [&] { return g.board()->IsDealing() || g.board()->IsBoardLocked(); };
    if (!dealing()) return (void)Fail(state, "the first deal is not flying");
    int deals = 0;
    for (auto _ : state) {
        g.Step();
        if (dealing()) continue;
        state.PauseTiming();
        ++deals;
        g.board()->NewGame();
        for (int i = 0; i < 5 && !dealing(); ++i) g.Step();
        engine::Log::Clear();
        bool ok = dealing();
        state.ResumeTiming();
        if (!ok) {
            Fail(state, "a new game did not start a deal");
            break;
        }
    }
    state.counters["deals"] = deals;
}
BENCHMARK(BM_FrameWhileDealing)->Unit(benchmark::kMicrosecond);

// The table autocomplete plays out: four columns King down to Eight, each
// of one suit and all face up, three empty columns, and the Aces to Sevens
// in the stock in the order the foundations take them. A run draws 28
// times, then clears the columns: some five hundred frames of draws,
// flights and waits at one and a half times the speed. Each won table is
// built again (untimed) on a fresh run.
BenchGame::Layout AutocompleteLayout() {
    static const std::string ranks = "A23456789TJQK", suits = "CDHS";
    BenchGame::Layout layout;
    for (int s = 0; s < 4; ++s) {
        auto& column = layout["Tableau" + std::to_string(s + 1)];
        for (int r = 13; r >= 8; --r) column.push_back({ranks[size_t(r - 1)], suits[size_t(s)]});
    }
    auto& stock = layout["Stock"];
    for (int r = 1; r <= 7; ++r)
        for (int s = 0; s < 4; ++s)
            stock.push_back({char(std::tolower(ranks[size_t(r - 1)])), char(std::tolower(suits[size_t(s)]))});
    return layout;
}

std::string StartAutocompleteRun(BenchGame& g, bool freshRun) {
    if (freshRun) g.game().Restart();
    if (!g.Settle()) return "the deal never landed";
    if (std::string error = g.Arrange(AutocompleteLayout()); !error.empty()) return error;
    for (const klondike::Tableau* t : g.board()->tableaus)
        if (!t || !t->CheckIfTableauHasAllCardExposed()) return "a column holds a face-down card";
    if (g.board()->GetCurrentStockCards().size() != 28) return "the stock does not hold the 28 low cards";
    klondike::Autocomplete* autocomplete = klondike::Autocomplete::instance;
    if (!autocomplete) return "no autocomplete";
    autocomplete->StartAutocomplete();
    if (!autocomplete->isRunning() || engine::Time::timeScale != 1.5f) return "autocomplete did not start";
    engine::Log::Clear();
    return "";
}

void BM_FrameDuringAutocomplete(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, g.Start())) return;
    if (Fail(state, StartAutocompleteRun(g, false))) return;
    int wins = 0;
    for (auto _ : state) {
        g.Step();
        if (klondike::Autocomplete::instance->isRunning()) continue;
        state.PauseTiming();
        bool won = g.board()->isGameWon();
        std::string error = won ? StartAutocompleteRun(g, true) : "autocomplete stopped before the win";
        wins += won;
        state.ResumeTiming();
        if (Fail(state, error)) break;
    }
    state.counters["wins"] = wins;
}
BENCHMARK(BM_FrameDuringAutocomplete)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- mid-game work

// After every landing: the move search over the whole table (stock and waste
// included) and the scan for face-down cards. The opening leaves face-down
// cards, so the search is never skipped and no pop-up is raised.
void BM_LandingCheck(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, g.Start())) return;
    if (Fail(state, g.PlayOpening())) return;
    BoardManager* board = g.board();
    bool offered = false;
    for (auto _ : state) offered |= board->CheckIfGameCanBeAutocomplete();
    if (offered) return (void)Fail(state, "the check offered autocomplete");
    Fail(state, g.CheckMidGame());
}
BENCHMARK(BM_LandingCheck)->Unit(benchmark::kMicrosecond);

// The snapshot taken before every move, on the mid-game table with its
// history. Only Save is timed: every 64 snapshots the extra ones are dropped
// again, untimed, so the history stays the size a game has.
void BM_UndoSnapshot(benchmark::State& state) {
    constexpr size_t kBatch = 64;
    BenchGame g;
    if (Fail(state, g.Start())) return;
    if (Fail(state, g.PlayOpening())) return;
    klondike::SaveManager* saves = klondike::SaveManager::instance;
    if (!saves) return (void)Fail(state, "no undo history");
    const size_t depth = saves->SaveCount();
    saves->Save();
    if (saves->SaveCount() != depth + 1 || saves->history().back().cardsInfo.size() != 52)
        return (void)Fail(state, "a snapshot does not record the 52 cards");
    saves->RemoveLastSave();
    for (auto _ : state) {
        saves->Save();
        if (saves->SaveCount() < depth + kBatch) continue;
        state.PauseTiming();
        while (saves->SaveCount() > depth) saves->RemoveLastSave();
        state.ResumeTiming();
    }
    while (saves->SaveCount() > depth) saves->RemoveLastSave();
    state.counters["depth"] = double(depth);
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMicrosecond);

// The hint search over the whole table, stock and waste included.
void BM_HintSearchWholeTable(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, g.Start())) return;
    if (Fail(state, g.PlayOpening())) return;
    klondike::HintManager* hints = klondike::HintManager::instance;
    if (!hints) return (void)Fail(state, "no hint manager");
    if (!hints->SearchForPossibilitiesOfMove(true)) return (void)Fail(state, "the search finds no move");
    size_t found = hints->hintMoves.size();
    for (auto _ : state) benchmark::DoNotOptimize(hints->SearchForPossibilitiesOfMove(true));
    if (hints->hintMoves.size() != found) Fail(state, "the search found different moves");
    state.counters["moves"] = double(found);
}
BENCHMARK(BM_HintSearchWholeTable)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- drawing

// The mid-game scene drawn by the software renderer at 540×960: the whole
// geometry built and rasterised each time (Render never skips a frame).
void BM_DrawGameSceneSoftware(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, g.Start(540, 960))) return;
    if (!g.HasCardArt())
        return (void)Fail(state, "no card art beside the program: build the klondike_assets target "
                                 "or set KLONDIKE_ASSETS");
    if (Fail(state, g.PlayOpening())) return;
    engine::OffscreenRenderTarget target(540, 960);
    if (!target.ok()) return (void)Fail(state, "no software renderer");
    target.Render(g.game().scene());  // textures and labels are uploaded once
    for (auto _ : state) target.Render(g.game().scene());
    state.counters["quads"] = double(target.renderer()->drawList().quadCount());
    state.counters["batches"] = double(target.renderer()->drawList().batchCount());
}
BENCHMARK(BM_DrawGameSceneSoftware)->Unit(benchmark::kMillisecond);

// What the window does each frame on SDL's software renderer: the game's
// frame, then the draw list built and only the areas that changed drawn on
// a surface that keeps its pixels. The counters give the pixels drawn a frame.
class PartialDraw {
public:
    PartialDraw(int width, int height) : target_(width, height) {
        if (target_.ok()) target_.renderer()->SetPartialRedraw(true);
    }
    bool ok() { return target_.ok(); }
    engine::Renderer& renderer() { return *target_.renderer(); }
    void Frame(BenchGame& g, int frames = 1) {
        auto start = std::chrono::steady_clock::now();
        g.Step(frames);
        Draw(g);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        longest_ = std::max(longest_, took.count());
    }
    void Draw(BenchGame& g) {
        if (!renderer().Prepare(g.game().scene())) return;
        renderer().Submit();
        SDL_RenderFlush(renderer().sdl());
        for (const SDL_Rect& r : renderer().damage()) pixels_ += double(r.w) * double(r.h);
        written_ += double(renderer().drawList().drawnPixels());
        ++draws_;
    }
    // Frames before this (the first, which uploads the art) do not count as the longest.
    void StartTiming() { longest_ = 0; }
    void Report(benchmark::State& state) const {
        state.counters["drawn_px"] = draws_ ? pixels_ / draws_ : 0;  // the changed areas
        state.counters["written_px"] = draws_ ? written_ / draws_ : 0;  // pixels copied, filled or blended
        state.counters["draws"] = draws_;
        state.counters["longest_ms"] = longest_;
    }

private:
    engine::OffscreenRenderTarget target_;
    double pixels_ = 0;
    double written_ = 0;
    double draws_ = 0;
    double longest_ = 0;  // the longest frame, logic and drawing
};

std::string StartWithArt(BenchGame& g, int width, int height) {
    if (std::string error = g.Start(width, height); !error.empty()) return error;
    if (!g.HasCardArt())
        return "no card art beside the program: build the klondike_assets target or set KLONDIKE_ASSETS";
    return "";
}

// One second of the resting mid-game table: the clock label changes, and
// only its area is drawn (the damaged-area frame of an idle window). With
// the third argument 1 the second itself is timed too, replayed in frames of
// 0.1 s as the idle window wakes to it: its time over a second is the idle rate.
void BM_ClockTickDrawnSoftware(benchmark::State& state) {
    BenchGame g;
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool timeTheSecond = state.range(2) != 0;
    if (Fail(state, StartWithArt(g, width, height))) return;
    if (Fail(state, g.PlayOpening())) return;
    PartialDraw draw(width, height);
    if (!draw.ok()) return (void)Fail(state, "no software renderer");
    draw.Frame(g);
    draw.StartTiming();
    for (auto _ : state) {
        if (!timeTheSecond) state.PauseTiming();
        for (int i = 0; i < 10; ++i) g.game().Step(0.1);  // a second of rest: the clock label changes
        if (!timeTheSecond) state.ResumeTiming();
        draw.Draw(g);
    }
    draw.Report(state);
}
BENCHMARK(BM_ClockTickDrawnSoftware)
    ->Args({540, 960, 0})
    ->Args({2560, 1440, 0})
    ->Args({540, 960, 1})
    ->Args({2560, 1440, 1})
    ->Unit(benchmark::kMicrosecond);

// Frames of a deal in flight, logic and drawing, as the window runs them on
// the software renderer; a landed deal is followed by the next (untimed).
void BM_DealFrameDrawnSoftware(benchmark::State& state) {
    BenchGame g;
    const int width = int(state.range(0)), height = int(state.range(1));
    if (Fail(state, StartWithArt(g, width, height))) return;
    PartialDraw draw(width, height);
    if (!draw.ok()) return (void)Fail(state, "no software renderer");
    draw.renderer().SetCopyOpaqueInteriors(state.range(2) != 0);
    draw.renderer().SetSkipHidden(state.range(3) != 0);
    auto dealing = [&] { return g.board()->IsDealing() || g.board()->IsBoardLocked(); };
    if (!dealing()) return (void)Fail(state, "the first deal is not flying");
    draw.Draw(g);
    draw.StartTiming();
    for (auto _ : state) {
        draw.Frame(g);
        if (dealing()) continue;
        state.PauseTiming();
        g.board()->NewGame();
        for (int i = 0; i < 5 && !dealing(); ++i) draw.Frame(g);
        engine::Log::Clear();
        bool ok = dealing();
        state.ResumeTiming();
        if (!ok) return (void)Fail(state, "a new game did not start a deal");
    }
    draw.Report(state);
}
// Arguments: the window's size; opaque parts copied unblended (0: every
// copy blended whole); what is hidden below them left out.
BENCHMARK(BM_DealFrameDrawnSoftware)
    ->Args({540, 960, 1, 1})
    ->Args({2560, 1440, 1, 1})
    ->Args({2560, 1440, 1, 0})
    ->Args({2560, 1440, 0, 0})
    ->Unit(benchmark::kMicrosecond);

// A card held and moved a few pixels every frame, logic and drawing on the
// software renderer: what dragging costs a frame.
void BM_DragFrameDrawnSoftware(benchmark::State& state) {
    BenchGame g;
    if (Fail(state, StartWithArt(g, 540, 960))) return;
    if (Fail(state, g.PlayOpening())) return;
    PartialDraw draw(540, 960);
    if (!draw.ok()) return (void)Fail(state, "no software renderer");
    klondike::TableProbe probe = g.probe();
    klondike::Card* card = probe.FindCard("9S");
    if (!card) return (void)Fail(state, "no 9S on the table");
    std::optional<glm::vec2> at = probe.UncoveredPoint(*card);
    if (!at) return (void)Fail(state, "9S cannot be reached");
    glm::vec2 from = *at;
    engine::SimulatedPointer pointer;
    pointer.Press(from);
    draw.Frame(g);
    pointer.MoveTo(from + glm::vec2(12, -12));  // past the distance that begins a drag
    draw.Frame(g);
    if (!card->isOnDrag) return (void)Fail(state, "the card did not begin a drag");
    draw.StartTiming();
    int step = 0;
    for (auto _ : state) {
        int k = step++ % 120;  // out and back along a diagonal, as a hand would
        float along = 12.0f + float(k < 60 ? k : 120 - k) * 4.0f;
        pointer.MoveTo(from + glm::vec2(along, -along));
        draw.Frame(g);
    }
    if (!card->isOnDrag) Fail(state, "the card was not being dragged");
    pointer.Release(from);
    g.Step();
    draw.Report(state);
}
BENCHMARK(BM_DragFrameDrawnSoftware)->Unit(benchmark::kMicrosecond);

// Start-up to the first complete table frame: the game built from its
// assets (art decoded, the table laid out, the deal begun) and its first
// frame drawn in full by the software renderer at 540×960.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto g = std::make_unique<BenchGame>();
        if (Fail(state, StartWithArt(*g, 540, 960))) return;
        auto target = std::make_unique<engine::OffscreenRenderTarget>(540, 960);
        if (!target->ok()) return (void)Fail(state, "no software renderer");
        target->Render(g->game().scene());
        state.PauseTiming();  // the run's teardown is not start-up
        target.reset();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The chosen face set made ready for cards drawn that large, as the first
// frame asks for it (read, decoded and shrunk on a worker; timed until the
// pixels are there): from the smallest reduced copy that covers the size,
// the atlas itself from 172 × 242 on. 344 × 484 is the atlas unshrunk.
void BM_PrepareFaceAtlas(benchmark::State& state) {
    const glm::ivec2 cell{int(state.range(0)), int(state.range(1))};
    const char* given = std::getenv("KLONDIKE_ASSETS");
    engine::Resources::SetAssetFolder(klondike::Game::FindAssetFolder(given ? given : ""));
    if (!engine::Sprites::LoadTexture("faces/set1.png"))
        return (void)Fail(state, "no card art beside the program: build the klondike_assets target or set KLONDIKE_ASSETS");
    for (auto _ : state) {
        state.PauseTiming();
        engine::Sprites::Clear();  // a fresh start: nothing prepared yet
        auto texture = engine::Sprites::LoadTexture("faces/set1.png");
        state.ResumeTiming();
        engine::Sprites::PrefetchGrid("faces/set1.png", 13, 4, cell);
        texture->TakePending(/*wait=*/true);
        if (!texture->image()) return (void)Fail(state, "the atlas was not prepared");
    }
    engine::Sprites::Clear();
}
BENCHMARK(BM_PrepareFaceAtlas)->Args({64, 90})->Args({170, 240})->Args({344, 484})->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
