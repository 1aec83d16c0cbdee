#pragma once
#include <cstdint>
#include <future>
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
    // Pixels, when the texture was made in memory or a file's were prepared
    // (empty for file textures the renderer loads itself). Prepared pixels may
    // be fewer than width × height: art drawn smaller than its file is kept at
    // the drawn size, while regions stay in the file's pixels.
    const ImageData* image() const { return image_ ? &*image_ : nullptr; }

    // Pixels being made elsewhere (decoded and scaled on a worker thread);
    // they replace the present ones once taken. Returns the pixels pending
    // before, if any (a job still running, which its owner may wait for).
    // fileCopy: they are the file's own pixels, read ahead of the renderer
    // (not prepared at another size), which ForgetFileCopy drops once uploaded.
    std::future<std::optional<ImageData>> SetPending(std::future<std::optional<ImageData>> pixels,
                                                     bool fileCopy = false) {
        std::swap(pending_, pixels);
        pendingIsFileCopy_ = fileCopy;
        ++changes_;
        return pixels;
    }
    bool HasPending() const { return pending_.valid(); }
    // Takes the pending pixels when they are ready, or with wait once they
    // are; true when the pixels changed. Pixels that could not be made are
    // dropped, leaving the texture as it was.
    bool TakePending(bool wait);
    // Drops pixels taken as a file copy (see SetPending), once the renderer
    // holds them: read from the file again should it need them again.
    void ForgetFileCopy() {
        if (imageIsFileCopy_) image_.reset();
        imageIsFileCopy_ = false;
    }
    // Bumped whenever the pixels change, so the renderer re-uploads.
    int version() const { return version_; }
    // Changes whenever any texture's pixels change or are set to change.
    static uint64_t Changes() { return changes_; }

    // Owned by the renderer; released with the texture.
    std::shared_ptr<void> rendererHandle;
    int uploadedVersion = -1;

private:
    std::string path_;
    std::optional<ImageData> image_;
    std::future<std::optional<ImageData>> pending_;
    int width_ = 0, height_ = 0;
    int version_ = 0;
    bool pendingIsFileCopy_ = false, imageIsFileCopy_ = false;
    static inline uint64_t changes_ = 0;
};

}  // namespace engine
