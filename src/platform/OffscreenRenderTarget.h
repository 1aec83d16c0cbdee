#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/ImageData.h"
#include "platform/Renderer.h"

namespace engine {

class Scene;

// Draws a scene with SDL's software renderer into a surface in memory: no
// window and no video device needed. Screenshots of headless runs and the
// rendering tests use it.
class OffscreenRenderTarget {
public:
    // The surface's pixel format may be a window's (usually XRGB8888), to
    // draw as a window would be drawn.
    OffscreenRenderTarget(int width, int height, Uint32 format = SDL_PIXELFORMAT_RGBA32);
    ~OffscreenRenderTarget();
    OffscreenRenderTarget(const OffscreenRenderTarget&) = delete;
    OffscreenRenderTarget& operator=(const OffscreenRenderTarget&) = delete;

    // False when the surface or the renderer could not be made (logged);
    // then nothing is drawn and Pixels() is empty.
    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Renderer* renderer() { return renderer_.get(); }

    // Draws the scene whether or not it changed since the last call.
    void Render(const Scene& scene);
    // What was drawn, top row first, as RGBA.
    ImageData Pixels() const;
    // Writes what was drawn as a PNG file; false (and a log line) on failure.
    bool SavePng(const std::string& path) const;

    static constexpr const char* kCreateFailedLine = "Offscreen renderer unavailable";
    static constexpr const char* kSaveFailedLine = "Offscreen renderer: could not write the picture";

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
