#pragma once
#include <optional>
#include <string>

#include "platform/ImageData.h"

namespace engine {

// The outcome of one GET.
struct HttpResult {
    // No usable response: connection, TLS, timeout, size limit, refused
    // redirect, or (for an image request) a body that is not an image.
    bool isNetworkError = false;
    // The server answered with status 400 or above.
    bool isHttpError = false;
    // The final response's status; 0 when there was none.
    long status = 0;
    // Empty on success; otherwise what went wrong, e.g. "HTTP/1.1 404 Not Found".
    std::string error;
    // The response body.
    std::string text;
    // The decoded body of a successful image request.
    std::optional<ImageData> image;
};

}  // namespace engine
