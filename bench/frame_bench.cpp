#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "motion/TweenAnimator.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

constexpr int kTweens = 60;

// One frame of the loop while 60 cards slide at once. Each move restarts
// itself from its completion, so every frame steps 60 tweens and some frames
// also finish and start new ones, as a busy table does.
void BM_FrameWithSixtyMoveTweens(benchmark::State& state) {
    engine::Time::Reset();
    std::function<void(int)> slide;
    engine::Scene scene;
    engine::ManualClock clock(1.0 / 60.0);
    engine::FrameLoop loop(scene, clock);
    engine::Node* root = scene.AddRoot(std::make_unique<engine::Node>("Root"));
    auto* animator = root->CreateChild("Animator")->AddComponent<klondike::TweenAnimator>();

    std::vector<engine::Node*> cards;
    std::vector<bool> outbound(kTweens, true);
    for (int i = 0; i < kTweens; ++i) {
        cards.push_back(root->CreateChild("Card"));
        cards.back()->SetPosition({i * 10.0f, 0.0f, 0.0f});
    }
    slide = [&](int i) {
        glm::vec3 to = outbound[i] ? glm::vec3(500.0f, 300.0f + i, 1.0f) : glm::vec3(i * 10.0f, 0.0f, 0.0f);
        outbound[i] = !outbound[i];
        // Staggered lengths so completions spread over many frames.
        animator->RunMoveAnimation(cards[i], to, 0.2f + 0.005f * i, 0.0f, [&slide, i] { slide(i); });
    };
    loop.RunFrame();
    for (int i = 0; i < kTweens; ++i) slide(i);

    for (auto _ : state) loop.RunFrame();

    if (scene.RoutineCount() != size_t(kTweens)) state.SkipWithError("tweens were not kept running");
    state.counters["tweens"] = double(scene.RoutineCount());
}
BENCHMARK(BM_FrameWithSixtyMoveTweens);

}  // namespace

BENCHMARK_MAIN();
