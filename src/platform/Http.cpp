/*
 * Chooses the HTTP client in use, an installed one before the platform default, and turns image
 * bodies into pixels.
 */
#include "platform/Http.h"

#include <vector>

#include "platform/Images.h"

namespace engine {
namespace {
Http* current = nullptr;
}  // namespace

Http& Http::Current() {
    if (current) return *current;
    return Default();
}

void Http::SetCurrent(Http* http) { current = http; }

void Http::DecodeImageBody(HttpResult& result) {
    std::vector<uint8_t> bytes(result.text.begin(), result.text.end());
    std::string why;
    // TryDecode reports through why instead of logging, so the reason travels in the result.
    result.image = Images::TryDecode(bytes, why);
    if (!result.image) {
        result.isNetworkError = true;
        result.error = "image decode failed: " + why;
    }
}

}  // namespace engine
