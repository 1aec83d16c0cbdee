/*
 * Runs HTTP GETs through the browser's fetch and holds their results until the main loop asks. Get
 * hands a heap request to the browser as user data; OnDone takes it back, turns the transfer into
 * an HttpResult and passes both to Deliver, which queues them for Poll to run the callbacks.
 * running_ covers the time from Get to Deliver and finished_ the time from there to Poll, so Idle
 * tests both.
 */
#include "platform/FetchHttp.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/Log.h"

namespace engine {


namespace {

HttpResult ResultOf(const emscripten_fetch_t* fetch, const FetchHttp::Request& request) {
    HttpResult result;
    result.status = fetch->status;
    if (fetch->status == 0) {
        // The browser gives no reason for a failed transfer (offline, refused,
        // blocked by CORS): only that there was no response.
        result.isNetworkError = true;
        result.error = "network error";
    } else if (fetch->numBytes > request.maxBody) {
        // Size is tested before status, so an oversized 404 reports as too large; a body of
        // exactly maxBody bytes passes. The network error flag also keeps text empty below.
        result.isNetworkError = true;
        result.error = FetchHttp::kTooLargeError;
    } else if (fetch->status >= 400) {
        result.isHttpError = true;
        result.error = "HTTP " + std::to_string(fetch->status) + " " + fetch->statusText;
    }
    // An HTTP error still gets its body as text, but is not decoded as an image.
    if (!result.isNetworkError) result.text.assign(fetch->data, size_t(fetch->numBytes));
    if (request.asImage && !result.isNetworkError && !result.isHttpError) Http::DecodeImageBody(result);
    return result;
}

void OnDone(emscripten_fetch_t* fetch) {
    std::unique_ptr<FetchHttp::Request> request(static_cast<FetchHttp::Request*>(fetch->userData));
    HttpResult result = ResultOf(fetch, *request);
    // Closing frees the fetch and its data, so ResultOf has to copy everything out first.
    emscripten_fetch_close(fetch);
    auto owner = request->owner.lock();
    // The client is gone: request is freed on return and its callback is not run.
    if (!owner || !*owner) return;
    FetchHttp* http = *owner;
    http->Deliver(std::move(request), std::move(result));
}

}  // namespace

FetchHttp::~FetchHttp() { *self_ = nullptr; }

void FetchHttp::Get(const std::string& url, bool asImage, Callback done) {
    auto request = std::make_unique<Request>();
    request->url = url;
    request->asImage = asImage;
    request->done = std::move(done);
    request->maxBody = settings_.maxBodyBytes;
    request->owner = self_;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = settings_.totalTimeoutMs;
    attr.onsuccess = OnDone;
    attr.onerror = OnDone;
    // Ownership leaves with the raw pointer until OnDone wraps it again; success and error share
    // that function, so either outcome frees it.
    attr.userData = request.release();
    ++running_;
    emscripten_fetch(&attr, url.c_str());
}

void FetchHttp::Deliver(std::unique_ptr<Request> request, HttpResult result) {
    --running_;
    finished_.emplace_back(std::move(request), std::move(result));
}

void FetchHttp::Poll() {
    // A callback may start new requests: only those finished before are run.
    auto ready = std::move(finished_);
    // A moved-from deque has unspecified contents; clear makes it surely empty before callbacks
    // run.
    finished_.clear();
    for (auto& [request, result] : ready) {
        if (result.isNetworkError || result.isHttpError) {
            Log::Warning(kRequestFailedLine);
            Log::Info("Http: " + request->url + ": " + result.error);
        }
        if (request->done) request->done(result);
    }
}

bool FetchHttp::Idle() { return running_ == 0 && finished_.empty(); }

}  // namespace engine
