#include "platform/Http.h"

#include "platform/CurlHttp.h"

namespace engine {
namespace {
Http* current = nullptr;
}  // namespace

Http& Http::Current() {
    if (current) return *current;
    // Its worker starts with the first request, so an unused default costs nothing.
    static CurlHttp defaultHttp;
    return defaultHttp;
}

void Http::SetCurrent(Http* http) { current = http; }

}  // namespace engine
