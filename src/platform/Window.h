#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/ProgramIdentity.h"
#include "platform/Renderer.h"

namespace engine {

// The desktop window: an SDL window with its renderer. It turns SDL events
// into what the game sees: pointer events for Input (left mouse button and
// touches, in scene pixels with y up), the screen size (drawable pixels, so
// high-DPI screens get their full resolution), pause on minimise or focus
// loss, key presses, and closing.
class Window {
public:
    // Which SDL renderer draws. Automatic: OpenGL where there is a GPU, SDL's
    // software renderer where OpenGL would itself be a software rasteriser
    // (it redraws faster and much smaller there).
    enum class RendererChoice { Automatic, Software, OpenGL };
    struct Options {
        int width = 540;
        int height = 960;
        std::string title = ProgramIdentity::Current().title;
        bool vsync = true;
        bool hidden = false;  // tests
        RendererChoice renderer = RendererChoice::Automatic;
    };
    using PauseCallback = std::function<void(bool paused)>;
    using KeyCallback = std::function<void(SDL_Keycode key, Uint16 modifiers)>;

    // Opens a window; null (and a log line) when there is no video device.
    static std::unique_ptr<Window> Open(const Options& options);
    static std::unique_ptr<Window> Open() { return Open(Options{}); }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Drawable pixels (larger than the window's size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    // The renderer waits for the display's vertical blank when presenting.
    bool vsync() const { return vsync_; }
    // Seconds between two refreshes of the display the window is on.
    double RefreshInterval() const;

    // Handles every event already queued.
    void PollEvents();
    // Events are in SDL's queue already (pushed, or taken from the window system).
    bool EventsQueued() const;
    // Waits up to seconds for an event, then handles everything queued;
    // true when some event arrived.
    bool WaitEvents(double seconds);
    // Handles one event (also used by tests to feed events directly).
    void HandleEvent(const SDL_Event& event);
    void Present();

    bool quitRequested() const { return quit_; }
    bool paused() const { return minimized_ || !focused_; }
    bool minimized() const { return minimized_; }
    // True once after the window was exposed or resized: its picture must be drawn again.
    bool TakeRedrawRequest();
    bool RedrawRequested() const { return redraw_; }

    void SetPauseCallback(PauseCallback callback) { onPause_ = std::move(callback); }
    void SetKeyCallback(KeyCallback callback) { onKey_ = std::move(callback); }

    // Scene position of a point in window coordinates (SDL's, y down).
    glm::vec2 ToScene(float windowX, float windowY) const;

    // The renderer draws into the window's own surface, which keeps its
    // pixels between frames: only the changed areas are drawn and presented.
    bool softwareSurface() const { return softwareSurface_; }
    // A GL renderer name from Mesa's software rasterisers (llvmpipe, softpipe, swrast).
    static bool IsSoftwareRasteriser(const std::string& glRendererName);

    static constexpr const char* kNoVideoPrefix = "Window unavailable: ";
    static constexpr const char* kSoftwareRendererLine = "Window: drawing with SDL's software renderer";

private:
    Window() = default;
    bool OpenSdlWindow(const Options& options, bool openGl);
    bool CreateRenderer(const Options& options);
    bool CreateSoftwareRenderer();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_TouchFingerEvent& finger);
    void UpdateScreenSize();
    void RequestRedraw();
    void SetPauseState(bool minimized, bool focused);
    void ReleaseHeldPointers();
    int FreeTouchId() const;

    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool vsync_ = false;
    bool softwareSurface_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool redraw_ = true;
    bool mouseHeld_ = false;
    glm::vec2 lastMouse_{0};
    std::map<SDL_FingerID, std::pair<int, glm::vec2>> fingers_;  // touch id, last scene position
    PauseCallback onPause_;
    KeyCallback onKey_;
};

}  // namespace engine
