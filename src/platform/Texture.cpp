#include "platform/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->path_ = path;
    t->width_ = width;
    t->height_ = height;
    return t;
}

std::shared_ptr<Texture> Texture::FromImage(ImageData image) {
    auto t = std::make_shared<Texture>();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    return t;
}

bool Texture::TakePending(bool wait) {
    if (!pending_.valid()) return false;
    // Pixels deferred to the taker (a platform without worker threads) are
    // made now: waiting for them later would never see them ready.
    if (!wait && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return false;
    auto pixels = pending_.get();
    pending_ = {};
    if (!pixels) return false;
    image_ = std::move(*pixels);
    imageIsFileCopy_ = pendingIsFileCopy_;
    ++version_;
    ++changes_;
    return true;
}

}  // namespace engine
