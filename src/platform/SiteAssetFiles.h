#pragma once
#include <string>

#include "platform/AssetFiles.h"

namespace engine {

// AssetFiles in a browser: a held-back file is fetched from the site, beside
// the page (the base address + its relative path), and written into the
// asset folder of the page's virtual file system.
class SiteAssetFiles : public AssetFiles {
public:
    explicit SiteAssetFiles(std::string baseUrl = "assets/") : baseUrl_(std::move(baseUrl)) {}

    // Where a relative asset path is fetched from: every byte outside the
    // unreserved characters and '/' percent-encoded ("BG/BG (1).txt" has spaces).
    static std::string UrlOf(const std::string& baseUrl, const std::string& relative);

    // The browser's callbacks hand their results back through these.
    void OnProgress(const std::string& relative, long long received, long long expected) {
        Progressed(relative, received, expected);
    }
    void OnEnded(const std::string& relative, const char* data, size_t size, bool ok);

protected:
    void Download(const std::string& relative) override;

private:
    std::string baseUrl_;
};

}  // namespace engine
