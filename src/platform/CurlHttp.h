#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Http.h"

namespace engine {

// Http over libcurl: one worker thread takes queued requests in order; their
// results wait until the main loop's Poll runs the callbacks.
class CurlHttp : public Http {
public:
    struct Settings {
        long connectTimeoutMs = 10'000;
        long totalTimeoutMs = 30'000;
        size_t maxBodyBytes = 8u << 20;
        long maxRedirects = 5;
    };

    CurlHttp();
    explicit CurlHttp(Settings settings);
    // Aborts the running transfer and joins the worker; requests not yet
    // delivered are dropped without their callbacks.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Get(const std::string& url, bool asImage, Callback done) override;
    void Poll() override;
    bool Idle() override;

    static constexpr const char* kTooLargeError = "response too large";
    static constexpr const char* kRequestFailedLine = "Http: request failed";

private:
    struct Request {
        std::string url;
        bool asImage = false;
        Callback done;
    };
    struct Finished {
        Request request;
        HttpResult result;
    };

    void StartWorkerOnce();
    void WorkerLoop();
    HttpResult Perform(void* easy, const Request& request);

    const Settings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    std::deque<Finished> finished_;
    bool running_ = false;
    // Read by curl's progress callback without the mutex, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

}  // namespace engine
