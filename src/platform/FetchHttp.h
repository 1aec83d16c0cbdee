#pragma once
#include <cstddef>
#include <deque>
#include <memory>

#include "platform/Http.h"

namespace engine {

// Http in a browser, on emscripten_fetch: the browser runs the transfers
// itself (no worker thread); their results wait until the main loop's Poll
// runs the callbacks, as on the desktop.
class FetchHttp : public Http {
public:
    struct Settings {
        unsigned long totalTimeoutMs = 30'000;
        size_t maxBodyBytes = 8u << 20;
    };

    FetchHttp() : FetchHttp(Settings{}) {}
    explicit FetchHttp(Settings settings) : settings_(settings) {}
    // Transfers still running are left to finish; their callbacks are dropped.
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    void Get(const std::string& url, bool asImage, Callback done) override;
    void Poll() override;
    bool Idle() override;

    struct Request {
        std::string url;
        bool asImage = false;
        Callback done;
        size_t maxBody = 0;
        std::weak_ptr<FetchHttp*> owner;
    };
    // Hands a finished transfer to the next Poll (from the browser's callback).
    void Deliver(std::unique_ptr<Request> request, HttpResult result);

    static constexpr const char* kTooLargeError = "response too large";
    static constexpr const char* kRequestFailedLine = "Http: request failed";

private:

    const Settings settings_;
    size_t running_ = 0;
    std::deque<std::pair<std::unique_ptr<Request>, HttpResult>> finished_;
    // Lets a late browser callback find out that this client is gone.
    std::shared_ptr<FetchHttp*> self_ = std::make_shared<FetchHttp*>(this);
};

}  // namespace engine
