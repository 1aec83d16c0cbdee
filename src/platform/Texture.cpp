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

}  // namespace engine
