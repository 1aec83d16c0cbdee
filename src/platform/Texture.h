#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ImageData.h"

namespace engine {

// A picture the renderer can draw: loaded from an asset file, or made from
// pixels in memory (downloaded icons, decoded backgrounds). The renderer
// uploads it on first use and keeps its own handle in `rendererHandle`.
class Texture {
public:
    static std::shared_ptr<Texture> FromFile(const std::string& path, int width, int height);
    static std::shared_ptr<Texture> FromImage(ImageData image);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    // Pixels, when the texture was made in memory (empty for file textures).
    const ImageData* image() const { return image_ ? &*image_ : nullptr; }
    // Bumped whenever the pixels change, so the renderer re-uploads.
    int version() const { return version_; }

    // Owned by the renderer; released with the texture.
    std::shared_ptr<void> rendererHandle;
    int uploadedVersion = -1;

private:
    std::string path_;
    std::optional<ImageData> image_;
    int width_ = 0, height_ = 0;
    int version_ = 0;
};

}  // namespace engine
