#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <chrono>
#include <thread>

#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace engine {
namespace {

// Records when its delayed message arrived.
struct Alarm : Component {
    std::optional<float> rangAt;
    bool OnMessage(const std::string& message, const MessageArg&) override {
        if (message != "Ring") return false;
        rangAt = Time::time;
        return true;
    }
};

// Wants every frame for as long as it lives, without changing the picture.
struct Spinner : Component {
    int frames = 0;
    void Start() override { StartRoutine(Spin()); }
    Routine Spin() {
        for (;;) {
            co_await NextFrame();
            ++frames;
        }
    }
};

// A hidden window on the offscreen driver, a scene with one canvas and one image.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver = old;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Time::Reset();
        Input::Reset();
        Window::Options options;
        options.hidden = true;
        window = Window::Open(options);
        if (!window) GTEST_SKIP() << "no offscreen video driver";
        auto canvasNode = std::make_unique<Node>("Canvas");
        canvasNode->AddComponent<Canvas>();
        canvasRoot = scene.AddRoot(std::move(canvasNode));
        Node* card = canvasRoot->CreateChild("Card");
        card->SetSizeDelta({100, 140});
        card->AddComponent<Image>()->color = {1, 0, 0, 1};
        // What the event system does in the input phase: take the queued pointer events.
        loop.AddInputHook([] { Input::BeginFrame(); });
        shell = std::make_unique<Shell>(*window, loop);
        shell->SetQuitCondition([this] { return stop; });
    }
    void TearDown() override {
        shell.reset();
        for (auto& r : scene.roots()) scene.Destroy(r.get());
        scene.FlushDestroyed();
        window.reset();
        Input::Reset();
        Time::Reset();
        Screen::SetSize(540, 960);
        if (oldDriver) ::setenv("SDL_VIDEODRIVER", oldDriver->c_str(), 1);
        else ::unsetenv("SDL_VIDEODRIVER");
    }
    // Steps until pred holds (or a generous number of turns passed).
    void StepUntil(const std::function<bool()>& pred, int maxSteps = 200) {
        for (int i = 0; i < maxSteps && !pred(); ++i) ASSERT_TRUE(shell->Step());
    }

    std::optional<std::string> oldDriver;
    std::unique_ptr<Window> window;
    Scene scene;
    RealClock clock;
    FrameLoop loop{scene, clock};
    Node* canvasRoot = nullptr;
    std::unique_ptr<Shell> shell;
    bool stop = false;
};

TEST_F(ShellTest, TheFirstTurnRunsAFrameAndDrawsIt) {
    ASSERT_TRUE(shell->Step());
    EXPECT_EQ(shell->stats().frames, 1);
    EXPECT_EQ(shell->stats().draws, 1);
    EXPECT_EQ(Time::frameCount, 1);
}

TEST_F(ShellTest, IdleItSleepsUntilWhatIsDueAndDeliversItOnTimeInGameTime) {
    auto* alarm = canvasRoot->AddComponent<Alarm>();
    ASSERT_TRUE(shell->Step());
    alarm->Invoke("Ring", 0.5f);
    float askedAt = Time::time;
    auto before = shell->stats();
    StepUntil([&] { return alarm->rangAt.has_value(); });
    ASSERT_TRUE(alarm->rangAt.has_value());
    auto after = shell->stats();
    // Game time reached the due time even though frames are capped at 0.1 s...
    EXPECT_GE(*alarm->rangAt - askedAt, 0.5f - 1e-4f);
    EXPECT_LT(*alarm->rangAt - askedAt, 0.5f + 0.1f);
    // ...and half a second went by in a handful of frames, not thirty, with one picture.
    EXPECT_GE(after.sleeps - before.sleeps, 1);
    EXPECT_LE(after.frames - before.frames, 8);
    EXPECT_LE(after.draws - before.draws, 1);  // nothing visible changed
}

TEST_F(ShellTest, WakeSourcesBringTheNextFrame) {
    ASSERT_TRUE(shell->Step());
    float dueIn = 0.2f;
    int64_t framesBefore = shell->stats().frames;
    shell->AddWakeSource([&]() -> std::optional<float> {
        return shell->stats().frames > framesBefore ? std::nullopt : std::optional<float>(dueIn);
    });
    StepUntil([&] { return shell->stats().frames > framesBefore; }, 20);
    EXPECT_GT(shell->stats().frames, framesBefore);
    EXPECT_GE(Time::time, 0.2f - 1e-4f);
}

TEST_F(ShellTest, AnEventThatMeansNothingRunsNoFrame) {
    ASSERT_TRUE(shell->Step());
    SDL_Event rightClick{};
    rightClick.type = SDL_MOUSEBUTTONDOWN;  // the game uses the left button only
    rightClick.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&rightClick);
    int64_t frames = shell->stats().frames;
    ASSERT_TRUE(shell->Step());
    EXPECT_EQ(shell->stats().frames, frames);
}

TEST_F(ShellTest, WhileARoutineWantsFramesEveryTurnRunsOneAndUnchangedPicturesAreNotPresented) {
    auto* spinner = canvasRoot->AddComponent<Spinner>();
    ASSERT_TRUE(shell->Step());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Step());
    EXPECT_EQ(shell->stats().frames, 6);
    EXPECT_EQ(shell->stats().sleeps, 0);
    EXPECT_EQ(shell->stats().draws, 1);
    EXPECT_EQ(spinner->frames, 5);
}

TEST_F(ShellTest, APressKeepsFramesComingUntilTheRelease) {
    ASSERT_TRUE(shell->Step());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10, e.button.y = 10;
    SDL_PushEvent(&e);
    ASSERT_TRUE(shell->Step());
    EXPECT_TRUE(Input::PointerHeld());
    int64_t frames = shell->stats().frames;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(shell->Step());
    EXPECT_EQ(shell->stats().frames, frames + 3);
    EXPECT_EQ(shell->stats().sleeps, 0);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    ASSERT_TRUE(shell->Step());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(ShellTest, ItStopsWhenTheWindowClosesOrTheGameAsks) {
    ASSERT_TRUE(shell->Step());
    stop = true;
    EXPECT_FALSE(shell->Step());
    stop = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    shell->Run();  // returns
    EXPECT_TRUE(window->quitRequested());
}

TEST_F(ShellTest, WakeFromAnotherThreadRunsAFrame) {
    ASSERT_TRUE(shell->Step());
    int64_t frames = shell->stats().frames;
    std::thread([] { Shell::Wake(); }).join();
    ASSERT_TRUE(shell->Step());
    EXPECT_EQ(shell->stats().frames, frames + 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A press that ends a sleep is handed over in a frame of at most one display
// interval, after frames that ran the time slept: what it starts plays from
// its first frame, and the game clock still kept the time.
TEST_F(ShellTest, InputThatEndsASleepComesAfterTheSleptTimeInAShortFrame) {
    ASSERT_TRUE(shell->Step());
    float pressDelta = -1, pressAt = -1;
    loop.AddInputHook([&] {
        if (Input::PrimaryPointerDownThisFrame()) pressDelta = Time::unscaledDeltaTime, pressAt = Time::unscaledTime;
    });
    // Something is planned a while off, as the clock label always is.
    shell->AddWakeSource([]() -> std::optional<float> { return 5.0f; });
    float before = Time::unscaledTime;
    std::thread finger([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 10, e.button.y = 10;
        SDL_PushEvent(&e);
    });
    StepUntil([&] { return pressAt >= 0; }, 20);
    finger.join();
    ASSERT_GE(pressAt, 0.0f) << "the press never arrived";
    EXPECT_LE(pressDelta, float(window->RefreshInterval()) + 1e-3f);
    EXPECT_GE(pressAt - before, 0.39f) << "the time slept was not run before the press";
    EXPECT_GE(shell->stats().sleeps, 1);
}

}  // namespace
}  // namespace engine
