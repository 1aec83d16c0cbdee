#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/OffscreenRenderTarget.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Texture.h"

namespace {

constexpr int kCards = 60;
constexpr int kLabels = 10;

// An atlas the size of a generated face set: 13 × 4 cells of 256 × 360.
std::shared_ptr<engine::Texture> FaceAtlas() {
    engine::ImageData image{13 * 256, 4 * 360, {}};
    image.rgba.resize(size_t(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            bool ink = (x / 16 + y / 16) % 5 == 0;
            p[0] = ink ? 200 : 250, p[1] = ink ? 20 : 250, p[2] = ink ? 20 : 245, p[3] = 255;
        }
    return engine::Texture::FromImage(std::move(image));
}

void AddBackdrop(engine::Node* root, engine::Image* table);

// A 540 × 960 table: background, 60 cards in seven overlapping columns and
// a top row (a few turned, as during a flip), ten labels. With a backdrop,
// the background is the game's: a tiled texture under a stretched,
// see-through vignette, both marked as the backdrop.
struct Table {
    engine::Scene scene;
    std::vector<engine::Node*> cards;

    explicit Table(bool backdrop = false) {
        auto canvasNode = std::make_unique<engine::Node>("GameCanvas");
        auto* canvas = canvasNode->AddComponent<engine::Canvas>();
        engine::Node* root = scene.AddRoot(std::move(canvasNode));
        canvas->FitScreen(540, 960);
        engine::Node* bg = root->CreateChild("Background");
        bg->StretchToParent();
        auto* table = bg->AddComponent<engine::Image>();
        table->color = {0.1f, 0.45f, 0.2f, 1};
        if (backdrop) AddBackdrop(root, table);
        auto atlas = FaceAtlas();
        for (int i = 0; i < kCards; ++i) {
            engine::Node* card = root->CreateChild("Card" + std::to_string(i));
            card->SetSizeDelta({140, 196});
            int column = i % 7, row = i / 7;
            card->SetAnchoredPosition({-450.0f + column * 150.0f, 500.0f - row * 60.0f});
            if (i % 17 == 0) card->SetLocalEulerAngles({0, 45, 0});
            auto* image = card->AddComponent<engine::Image>();
            image->SetSprite(engine::Sprite::Create(atlas, {float(i % 13) * 256, float(i % 4) * 360, 256, 360}));
            cards.push_back(card);
        }
        for (int i = 0; i < kLabels; ++i) {
            engine::Node* label = root->CreateChild("Label" + std::to_string(i));
            label->SetSizeDelta({300, 60});
            label->SetAnchoredPosition({-350.0f + (i % 3) * 350.0f, 880.0f - (i / 3) * 70.0f});
            auto* text = label->AddComponent<engine::Text>();
            text->SetText(i == 0 ? "Moves 123" : "Score " + std::to_string(i * 111) + " ♠♥");
            text->fontSize = 40;
        }
    }
};

// The game's table under the cards: 540 × 1080 tiles and a 256 × 256
// vignette stretched over the window.
void AddBackdrop(engine::Node* root, engine::Image* table) {
    engine::ImageData tile{540, 1080, std::vector<uint8_t>(size_t(540) * 1080 * 4, 255)};
    for (size_t i = 0; i < tile.rgba.size(); i += 4) tile.rgba[i] = uint8_t(i / 4 % 97), tile.rgba[i + 2] = 60;
    table->SetSprite(engine::Sprite::Whole(engine::Texture::FromImage(std::move(tile))));
    table->type = engine::Image::Type::Tiled;
    table->backdrop = true;
    engine::ImageData shade{256, 256, std::vector<uint8_t>(size_t(256) * 256 * 4, 0)};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            shade.rgba[(size_t(y) * 256 + x) * 4 + 3] = uint8_t(std::abs(x - 128) + std::abs(y - 128));
    engine::Node* vignette = root->CreateChild("Vignette");
    vignette->StretchToParent();
    auto* image = vignette->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Whole(engine::Texture::FromImage(std::move(shade))));
    image->backdrop = true;
}

// One whole frame: building the geometry and rasterising it in software.
void BM_DrawFrameSoftware(benchmark::State& state) {
    Table table;
    engine::OffscreenRenderTarget target(540, 960);
    target.Render(table.scene);  // uploads and label rendering happen once
    int frame = 0;
    for (auto _ : state) {
        // A card moves each frame, as in a drag, so nothing can be skipped.
        table.cards[frame % kCards]->SetPosition(table.cards[frame % kCards]->position() + glm::vec3(0.25f, 0, 0));
        ++frame;
        target.Render(table.scene);
    }
    state.counters["quads"] = double(target.renderer()->drawList().quadCount());
    state.counters["batches"] = double(target.renderer()->drawList().batchCount());
}
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond);

// A card dragged over the game's table, drawn as the window draws on SDL's
// software renderer: partial redraw into an XRGB surface. Argument 1 keeps
// the table (tiles and vignette) as the backdrop's image, 0 draws it into
// every changed area as it comes.
void BM_DragOverTableSoftware(benchmark::State& state) {
    const bool backdrop = state.range(0) != 0;
    Table table(true);
    engine::Node* root = table.scene.roots()[0].get();
    if (!backdrop)
        for (const char* name : {"Background", "Vignette"})
            root->FindChild(name)->GetComponent<engine::Image>()->backdrop = false;
    engine::OffscreenRenderTarget target(540, 960, SDL_PIXELFORMAT_RGB888);
    target.renderer()->SetPartialRedraw(true);
    target.Render(table.scene);
    target.Render(table.scene);
    engine::Node* card = table.cards.back();
    int frame = 0;
    long pixels = 0;
    for (auto _ : state) {
        // Out and back along a loop, a few pixels a frame, as a drag at 60 moves a second.
        int step = frame++ % 120;
        card->SetAnchoredPosition({-200.0f + 8.0f * float(step < 60 ? step : 120 - step), 0});
        target.Render(table.scene);
        for (const SDL_Rect& r : target.renderer()->damage()) pixels += long(r.w) * r.h;
    }
    if (target.renderer()->drawList().drewBackdropFromImage() != backdrop)
        state.SkipWithError("the backdrop was not drawn the way asked");
    state.counters["drawn_px"] = benchmark::Counter(double(pixels) / double(std::max(frame, 1)));
}
BENCHMARK(BM_DragOverTableSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An idle frame: the geometry is built and found unchanged, nothing is drawn.
void BM_PrepareUnchangedFrame(benchmark::State& state) {
    Table table;
    engine::OffscreenRenderTarget target(540, 960);
    target.Render(table.scene);
    for (auto _ : state) benchmark::DoNotOptimize(target.renderer()->Prepare(table.scene));
}
BENCHMARK(BM_PrepareUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
