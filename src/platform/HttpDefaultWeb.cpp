/*
 * Supplies the browser's default client, built on first call and then shared.
 */
#include "platform/FetchHttp.h"

namespace engine {

Http& Http::Default() {
    static FetchHttp defaultHttp;
    return defaultHttp;
}

}  // namespace engine
