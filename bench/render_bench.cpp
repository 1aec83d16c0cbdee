#include <benchmark/benchmark.h>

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

// A 540 × 960 table: background, 60 cards in seven overlapping columns and
// a top row (a few turned, as during a flip), ten labels.
struct Table {
    engine::Scene scene;
    std::vector<engine::Node*> cards;

    Table() {
        auto canvasNode = std::make_unique<engine::Node>("GameCanvas");
        auto* canvas = canvasNode->AddComponent<engine::Canvas>();
        engine::Node* root = scene.AddRoot(std::move(canvasNode));
        canvas->FitScreen(540, 960);
        engine::Node* bg = root->CreateChild("Background");
        bg->StretchToParent();
        bg->AddComponent<engine::Image>()->color = {0.1f, 0.45f, 0.2f, 1};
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
