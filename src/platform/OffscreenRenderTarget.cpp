/*
 * Draws a scene into an SDL surface in memory through a software renderer, then hands the result
 * out as raw pixels or a PNG file.
 */
#include "platform/OffscreenRenderTarget.h"

#include <SDL_image.h>

#include "platform/Log.h"

namespace engine {

OffscreenRenderTarget::OffscreenRenderTarget(int width, int height, Uint32 format) : width_(width), height_(height) {
    if (width > 0 && height > 0) surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    // Each step needs the one before, so a size of zero or less also ends in the warning, with
    // renderer_ left empty and Render doing nothing.
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        Log::Warning(kCreateFailedLine);
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    renderer_->SetTargetFormat(surface_->format->format);
}

OffscreenRenderTarget::~OffscreenRenderTarget() {
    // The wrapper first: it frees its textures through the SDL renderer.
    renderer_.reset();
    // The software renderer draws into the surface, so it goes first.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderTarget::Render(const Scene& scene) {
    if (!renderer_) return;
    renderer_->Draw(scene);
    // SDL may queue draw commands; flushing gets them into the surface before it is read.
    SDL_RenderFlush(sdl_);
}

ImageData OffscreenRenderTarget::Pixels() const {
    ImageData image;
    if (!surface_) return image;
    image.width = width_;
    image.height = height_;
    // Rows are packed without padding, four bytes per pixel.
    image.rgba.resize(size_t(width_) * size_t(height_) * 4);
    SDL_LockSurface(surface_);
    SDL_ConvertPixels(width_, height_, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width_ * 4);
    SDL_UnlockSurface(surface_);
    return image;
}

bool OffscreenRenderTarget::SavePng(const std::string& path) const {
    if (surface_ && IMG_SavePNG(surface_, path.c_str()) == 0) return true;
    Log::Warning(kSaveFailedLine);
    return false;
}

}  // namespace engine
