#include "platform/Window.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Screen.h"

namespace engine {

namespace {
// A GPU the OpenGL driver could use: a DRM render node, or NVIDIA's own device.
bool HasGpuDevice() {
#if defined(__EMSCRIPTEN__)
    // A browser draws with WebGL; its software path would also lose the
    // device pixel ratio.
    return true;
#else
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return std::filesystem::exists("/dev/nvidia0", error);
#endif
}

// The name the current OpenGL context gives its renderer ("" when unknown).
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

bool Window::IsSoftwareRasteriser(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

std::unique_ptr<Window> Window::Open(const Options& options) {
    std::unique_ptr<Window> w(new Window());
    w->videoInit_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!w->videoInit_) {
        Log::Warning(std::string(kNoVideoPrefix) + SDL_GetError());
        return nullptr;
    }
    // Scaled card art wants linear filtering; the first click on an unfocused window should count.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (!w->CreateRenderer(options)) {
        Log::Warning(std::string(kNoVideoPrefix) + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->sdl_, &info);
    // SDL's software renderer may report vsync, but the window's surface is
    // sent with SDL_UpdateWindowSurfaceRects, which never waits for a
    // refresh: the loop must pace those frames itself (unpaced, an animation
    // drew a couple of thousand frames a second).
    w->vsync_ = !w->softwareSurface_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->renderer_ = std::make_unique<Renderer>(w->sdl_);
    w->renderer_->SetPartialRedraw(w->softwareSurface_);
    w->UpdateScreenSize();
    return w;
}

bool Window::OpenSdlWindow(const Options& options, bool openGl) {
    // A window made for OpenGL from the start: SDL would otherwise destroy
    // and re-create it when the GL renderer is created (a second map on screen).
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0) |
                   (openGl ? SDL_WINDOW_OPENGL : 0);
    int width = options.width, height = options.height;
    Screen::ClampToMinimum(width, height);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    // The short side never goes below the screen's minimum; a shape under
    // its orientation's minimum is corrected when the size changes.
    if (window_) SDL_SetWindowMinimumSize(window_, Screen::kMinimumShortSide, Screen::kMinimumShortSide);
    return window_ != nullptr;
}

bool Window::CreateRenderer(const Options& options) {
    bool tryGl = options.renderer == RendererChoice::OpenGL ||
                 (options.renderer == RendererChoice::Automatic && HasGpuDevice());
    if (tryGl && OpenSdlWindow(options, true)) {
        Uint32 accelerated = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        sdl_ = SDL_CreateRenderer(window_, -1, accelerated);
        // A render node does not make the driver a GPU one (a virtual machine, a headless server).
        if (sdl_ && options.renderer == RendererChoice::Automatic && IsSoftwareRasteriser(GlRendererName())) {
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
        if (sdl_) return true;
    }
    if (!window_ && !OpenSdlWindow(options, false)) return false;
    return CreateSoftwareRenderer();
}

bool Window::CreateSoftwareRenderer() {
    // The window's own framebuffer (shared memory with the X server), not a
    // texture of yet another, accelerated renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) return false;
    softwareSurface_ = true;
    Log::Info(kSoftwareRendererLine);
    return true;
}

Window::~Window() {
    // Textures go before their SDL renderer, the renderer before its window.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &size.x, &size.y);
    return size;
}

double Window::RefreshInterval() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void Window::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    int allowedW = w, allowedH = h;
    Screen::ClampToMinimum(allowedW, allowedH);
    if (w > 0 && h > 0 && (allowedW != w || allowedH != h)) SDL_SetWindowSize(window_, allowedW, allowedH);
    glm::ivec2 size = DrawableSize();
    if (size.x > 0 && size.y > 0) Screen::SetSize(size.x, size.y);
    RequestRedraw();
}

glm::vec2 Window::ToScene(float windowX, float windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    glm::vec2 drawable = DrawableSize();
    glm::vec2 perPoint = (w > 0 && h > 0) ? drawable / glm::vec2(w, h) : glm::vec2(1);
    return {windowX * perPoint.x, drawable.y - windowY * perPoint.y};
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

bool Window::EventsQueued() const {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool Window::WaitEvents(double seconds) {
    SDL_Event event;
    int ms = std::max(1, int(std::ceil(seconds * 1000.0)));
    if (!SDL_WaitEventTimeout(&event, ms)) return false;
    HandleEvent(event);
    PollEvents();
    return true;
}

void Window::Present() {
    if (!sdl_) return;
    if (!softwareSurface_) {
        SDL_RenderPresent(sdl_);
        return;
    }
    // Only the areas drawn go to the screen: a clock tick sends one label.
    SDL_RenderFlush(sdl_);
    const std::vector<SDL_Rect>& damage = renderer_->damage();
    if (!damage.empty()) SDL_UpdateWindowSurfaceRects(window_, damage.data(), int(damage.size()));
}

void Window::RequestRedraw() {
    // The window's pixels may be gone: the next frame draws all of them.
    redraw_ = true;
    if (renderer_) renderer_->Invalidate();
}

bool Window::TakeRedrawRequest() {
    bool r = redraw_;
    redraw_ = false;
    return r;
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: HandleMouse(event); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: HandleFinger(event.tfinger); break;
    case SDL_KEYDOWN:
        // Held keys repeat; a shortcut should fire once per press.
        if (!event.key.repeat && onKey_) onKey_(event.key.keysym.sym, event.key.keysym.mod);
        break;
    default: break;
    }
}

void Window::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN: RequestRedraw(); break;
    case SDL_WINDOWEVENT_MINIMIZED: SetPauseState(true, focused_); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: SetPauseState(false, focused_); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetPauseState(minimized_, false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetPauseState(minimized_, true); break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    case SDL_WINDOWEVENT_LEAVE: Input::Push({PointerEvent::Kind::Leave, lastMouse_, 0, true}); break;
    default: break;
    }
}

void Window::SetPauseState(bool minimized, bool focused) {
    bool was = paused();
    minimized_ = minimized;
    focused_ = focused;
    // A press cannot end while the window is away; an unreleased pointer
    // would keep a drag alive and the loop awake.
    if (paused()) ReleaseHeldPointers();
    if (paused() != was && onPause_) onPause_(paused());
}

void Window::ReleaseHeldPointers() {
    if (mouseHeld_) Input::Push({PointerEvent::Kind::Up, lastMouse_, 0, true});
    mouseHeld_ = false;
    for (auto& [finger, touch] : fingers_) Input::Push({PointerEvent::Kind::Up, touch.second, touch.first});
    fingers_.clear();
}

void Window::HandleMouse(const SDL_Event& event) {
    // Touches come as finger events; SDL's mouse copies of them would count twice.
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        // Moves without a button held are hovering: they feed the controls'
        // hover state and nothing else.
        lastMouse_ = ToScene(float(event.motion.x), float(event.motion.y));
        Input::Push({PointerEvent::Kind::Move, lastMouse_, 0, true});
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (down == mouseHeld_) return;  // an unmatched up after a release on focus loss
    mouseHeld_ = down;
    lastMouse_ = ToScene(float(b.x), float(b.y));
    Input::Push({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, lastMouse_, 0, true});
}

int Window::FreeTouchId() const {
    // The lowest id not held: the first finger down is touch 0, the primary one.
    for (int id = 0;; ++id) {
        bool taken = false;
        for (auto& [finger, touch] : fingers_) taken = taken || touch.first == id;
        if (!taken) return id;
    }
}

void Window::HandleFinger(const SDL_TouchFingerEvent& f) {
    glm::vec2 drawable = DrawableSize();
    glm::vec2 at{f.x * drawable.x, drawable.y - f.y * drawable.y};
    auto it = fingers_.find(f.fingerId);
    if (f.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) return;
        int id = FreeTouchId();
        fingers_[f.fingerId] = {id, at};
        Input::Push({PointerEvent::Kind::Down, at, id});
        return;
    }
    if (it == fingers_.end()) return;
    int id = it->second.first;
    it->second.second = at;
    if (f.type == SDL_FINGERUP) fingers_.erase(it);
    Input::Push({f.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move, at, id});
}

}  // namespace engine
