#include "platform/CurlHttp.h"

namespace engine {

Http& Http::Default() {
    // Its worker starts with the first request, so an unused default costs nothing.
    static CurlHttp defaultHttp;
    return defaultHttp;
}

}  // namespace engine
