#pragma once
#include <functional>
#include <string>

#include "platform/HttpResult.h"

namespace engine {

// HTTP GET in the background, with results handed back on the main loop.
class Http {
public:
    using Callback = std::function<void(const HttpResult&)>;

    virtual ~Http() = default;

    // Starts a GET of url; done runs later, inside Poll, on Poll's thread.
    // With asImage the body is also decoded into result.image.
    virtual void Get(const std::string& url, bool asImage, Callback done) = 0;
    // Runs the callbacks of the requests that have finished. Called once a
    // frame by the main loop.
    virtual void Poll() = 0;
    // True when no request is queued, running or waiting for Poll.
    virtual bool Idle() = 0;

    // The client game code uses; a real one (made on first use) until SetCurrent.
    static Http& Current();
    // Makes http the current one (not owned); nullptr restores the default.
    static void SetCurrent(Http* http);

    // For an image request: decodes result.text into result.image; a body
    // that is no image makes the result a network error.
    static void DecodeImageBody(HttpResult& result);

private:
    // The platform's real client (HttpDefault.cpp: libcurl; HttpDefaultWeb.cpp: the browser's fetch).
    static Http& Default();
};

}  // namespace engine
