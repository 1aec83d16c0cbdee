/*
 * Checks how a window turns SDL events into pointer input, screen size, pause, key and quit state,
 * and which areas its software renderer redraws. The tests push hand-made events into SDL's queue,
 * and PollEvents then takes them in order. Pointer events come out through Input's next frame,
 * sizes through Screen, and the rest through callbacks or state on the window. Input, Screen, Log
 * and the driver variable are shared by the whole process, so the fixture sets them up before each
 * of its tests and puts the screen size and driver back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace engine {
namespace {

using Kind = PointerEvent::Kind;

// A hidden window on SDL's offscreen video driver: no display needed.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because setenv may invalidate the pointer getenv returned. If the
        // variable was not set, oldDriver stays empty and TearDown unsets it instead.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver = old;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Input::Reset();
        Log::Clear();
        Window::Options options;
        options.hidden = true;
        window = Window::Open(options);
        // A skip here leaves out the test body, but TearDown still runs, so it has to cope with a
        // null window.
        if (!window) GTEST_SKIP() << "no offscreen video driver";
        window->PollEvents();  // whatever SDL announces about a new window
        // The second reset drops pointer state that the opening events may have left, so the exact
        // event counts below cover just what a test pushes.
        Input::Reset();
    }
    void TearDown() override {
        window.reset();
        Input::Reset();
        // Resizing tests change the shared screen size. Without this, later tests would start from
        // whatever size the last one left.
        Screen::SetSize(540, 960);
        if (oldDriver) ::setenv("SDL_VIDEODRIVER", oldDriver->c_str(), 1);
        else ::unsetenv("SDL_VIDEODRIVER");
    }

    void Push(SDL_Event e) {
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative number on error. SDL copies the event, so the caller may change and push the
        // same one again.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Coordinates are SDL's, with y counted down from the top. A motion event ignores the button
    // argument.
    void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not pixels: 0.5, 0.25 in
    // a 540×960 window is pixel 270, 240.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        Push(e);
    }
    // The pointer events the next frame's input phase would get.
    static std::vector<PointerEvent> Delivered() { return Input::BeginFrame(); }

    std::optional<std::string> oldDriver;
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, OpensAtThePortraitSizeAndSetsTheScreen) {
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(540, 960));
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::deviceOrientation(), Screen::Orientation::Portrait);
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Klondike");
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE);
    EXPECT_GT(window->RefreshInterval(), 0.0);
}

TEST_F(WindowTest, AResizeSetsTheScreenSizeAndOrientation) {
    SDL_SetWindowSize(window->sdlWindow(), 960, 540);
    window->PollEvents();
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(960, 540));
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
    EXPECT_EQ(Screen::deviceOrientation(), Screen::Orientation::LandscapeLeft);
    EXPECT_TRUE(window->TakeRedrawRequest());
    // Taking the request also clears it, so one resize asks for one redraw.
    EXPECT_FALSE(window->TakeRedrawRequest());
}

// The window is never smaller than the game lays out: 320×480 standing,
// 480×320 lying. SDL holds the short side; a shape under its orientation's
// minimum is corrected when it arrives.
TEST_F(WindowTest, ASizeBelowTheMinimumIsRaisedToItsOrientationsMinimum) {
    struct Case {
        int w, h, wantW, wantH;
    };
    // The requested shape picks the minimum: 540×400 is lying and already large enough, so it
    // stays, while 400×300 is lying and grows to 480×320. The square 200×200 counts as standing
    // and becomes 320×480.
    const Case cases[] = {{300, 400, 320, 480}, {540, 400, 540, 400}, {400, 300, 480, 320}, {200, 200, 320, 480}};
    for (const Case& c : cases) {
        SDL_SetWindowSize(window->sdlWindow(), c.w, c.h);
        window->PollEvents();
        window->PollEvents();  // the correction's own size change
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdlWindow(), &w, &h);
        EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(c.wantW, c.wantH)) << c.w << "x" << c.h;
        EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(c.wantW, c.wantH)) << c.w << "x" << c.h;
    }
}

TEST_F(WindowTest, TheLeftButtonBecomesPointerEventsWithYUp) {
    PushMouse(SDL_MOUSEMOTION, 5, 5);  // hovering: moves for the controls' hover state
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PushMouse(SDL_MOUSEMOTION, 110, 260);
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    PushMouse(SDL_MOUSEBUTTONUP, 120, 900);
    PushMouse(SDL_MOUSEMOTION, 130, 100);
    window->PollEvents();
    auto events = Delivered();
    ASSERT_EQ(events.size(), 5u);
    // Each y is 960 minus SDL's y, so 200 becomes 760 and 900 becomes 60. Six events went in and
    // five come out, because the right button gives none.
    const std::pair<Kind, glm::vec2> expected[] = {{Kind::Move, {5, 955}},   {Kind::Down, {100, 760}},
                                                   {Kind::Move, {110, 700}}, {Kind::Up, {120, 60}},
                                                   {Kind::Move, {130, 860}}};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].first) << i;
        EXPECT_EQ(events[i].position, expected[i].second) << i;
        EXPECT_TRUE(events[i].mouse) << i;
    }
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(WindowTest, TouchesBecomePointerEventsAndTheirMouseCopiesAreIgnored) {
    // With one pointer only touch 0 reaches the game: the second finger (touch 1)
    // is dropped by Input, and a finger that comes down once the first is up is touch 0 again.
    PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    // The copy sits at the same pixel as the finger and is marked by its SDL_TOUCH_MOUSEID source.
    // If it were taken as a real click, a second Down would appear.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
    PushFinger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 12, 1.0f, 0.0f);  // takes the freed id 0
    PushFinger(SDL_FINGERMOTION, 5, 0.2f, 0.2f);  // never went down
    window->PollEvents();
    auto events = Delivered();
    struct Want {
        Kind kind;
        glm::vec2 at;
        int touch;
    };
    // Fractions are scaled to 540×960 and y is flipped: 0.5, 0.25 gives 270 and 960 - 240 = 720,
    // and 1.0, 0.0 gives the top right corner, 540, 960. Finger 91 and the unknown finger 5 add
    // nothing.
    std::vector<Want> want{{Kind::Down, {270, 720}, 0}, {Kind::Move, {270, 480}, 0}, {Kind::Up, {270, 480}, 0},
                           {Kind::Down, {540, 960}, 0}};
    ASSERT_EQ(events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, want[i].kind);
        EXPECT_NEAR(events[i].position.x, want[i].at.x, 0.01);
        EXPECT_NEAR(events[i].position.y, want[i].at.y, 0.01);
        EXPECT_EQ(events[i].touchId, want[i].touch);
    }
}

TEST_F(WindowTest, MinimisingOrLosingFocusPausesAndReleasesTheHeldPointer) {
    std::vector<bool> pauses;
    window->SetPauseCallback([&](bool paused) { pauses.push_back(paused); });
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);     // still paused: no new notice
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);      // focus is still away
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // back
    PushMouse(SDL_MOUSEBUTTONUP, 100, 100);         // its press already ended
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->PollEvents();
    // The window counts as paused while it is minimised or without focus, and the callback hears
    // only changes. The first pair spans focus lost to focus gained, the second the later minimise
    // and restore.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
    auto events = Delivered();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, Kind::Up);
    // The pause itself ends the press, at the pointer's last place: y is 960 - 100 = 860. The
    // button release pushed later adds no second Up.
    EXPECT_EQ(events[1].position, glm::vec2(100, 860));
    EXPECT_FALSE(window->paused());
}

TEST_F(WindowTest, KeysReachTheGameOncePerPress) {
    std::vector<std::pair<SDL_Keycode, Uint16>> keys;
    window->SetKeyCallback([&](SDL_Keycode key, Uint16 mod) { keys.emplace_back(key, mod); });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_z;
    e.key.keysym.mod = KMOD_LCTRL;
    Push(e);
    // Marks the same key as an auto-repeat of a held key, which must not reach the callback.
    // Otherwise, holding a key would run its action again and again.
    e.key.repeat = 1;
    Push(e);
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_h;
    e.key.keysym.mod = 0;
    Push(e);
    window->PollEvents();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(SDL_Keycode(SDLK_z), Uint16(KMOD_LCTRL)));
    EXPECT_EQ(keys[1].first, SDLK_h);
}

TEST_F(WindowTest, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(window->quitRequested());
    // No SDL_QUIT is pushed, so the window's own close event has to be enough to set the request.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window->PollEvents();
    EXPECT_TRUE(window->quitRequested());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Needs no window, since the choice is made from the renderer's name alone. The AMD name also
// contains LLVM, so that word by itself must not mark a software rasteriser.
TEST(WindowRendererChoice, MesaSoftwareRasterisersAreToldFromGpus) {
    const std::pair<const char*, bool> names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (auto [name, software] : names) EXPECT_EQ(Window::IsSoftwareRasteriser(name), software) << name;
}

TEST_F(WindowTest, TheSoftwareRendererDrawsOnlyWhatChangedAndAllAfterAnExpose) {
    // Closes the fixture's window first. Assigning the new one directly would open it while the
    // old one still existed.
    window.reset();
    Window::Options options;
    options.hidden = true;
    options.renderer = Window::RendererChoice::Software;
    window = Window::Open(options);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->softwareSurface());
    EXPECT_TRUE(Log::Contains(Window::kSoftwareRendererLine));
    // Takes the new window's own events now, so that the expose pushed later is what causes the
    // full redraw.
    window->PollEvents();
    Scene scene;
    // True when the last Draw reported exactly one damaged area covering the full 540×960 window.
    // Damage is read after each Draw, as it describes that frame.
    auto whole = [&] {
        const auto& damage = window->renderer().damage();
        return damage.size() == 1 && damage[0].w == 540 && damage[0].h == 960;
    };
    window->renderer().Draw(scene);
    EXPECT_TRUE(whole()) << "the first frame is drawn whole";
    window->Present();
    window->renderer().Draw(scene);
    EXPECT_TRUE(window->renderer().damage().empty()) << "an unchanged frame draws nothing";
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    window->PollEvents();
    window->renderer().Draw(scene);
    EXPECT_TRUE(whole()) << "an exposed window is drawn whole";
}

}  // namespace
}  // namespace engine
