#include "platform/CurlHttp.h"

#include <curl/curl.h>

#include <vector>

#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/ProgramIdentity.h"


namespace engine {
namespace {

// Everything the transfer callbacks touch; they run on the worker thread.
struct Transfer {
    const std::atomic<bool>* stopping = nullptr;
    size_t maxBody = 0;
    std::string body;
    bool tooLarge = false;
    std::string statusLine;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Servers that send no length (or lie about it) are cut off here; returning
    // short makes curl stop with a write error.
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;
    }
    if (t->stopping->load()) return 0;
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    // Each response of a redirect chain starts with its status line; the last wins.
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        t->statusLine = line;
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

void Configure(CURL* easy, const std::string& url, const CurlHttp::Settings& s, Transfer& t, char* errors) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    // Signals cannot be used for timeouts in a threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, s.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(s.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, ProgramIdentity::Current().userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
}

}  // namespace

CurlHttp::CurlHttp() : CurlHttp(Settings{}) {}

CurlHttp::CurlHttp(Settings settings) : settings_(settings) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CurlHttp::Get(const std::string& url, bool asImage, Callback done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({url, asImage, std::move(done)});
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    wake_.notify_one();
}

void CurlHttp::Poll() {
    std::deque<Finished> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    // Outside the lock: a callback may well start the next request.
    for (Finished& f : ready) {
        if (f.result.isNetworkError || f.result.isHttpError) {
            Log::Warning(kRequestFailedLine);
            Log::Info("Http: " + f.request.url + ": " + f.result.error);
        }
        if (f.request.done) f.request.done(f.result);
    }
}

bool CurlHttp::Idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !running_ && finished_.empty();
}

void CurlHttp::WorkerLoop() {
    // One handle for all requests keeps connections alive between them.
    CURL* easy = curl_easy_init();
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            request = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
        }
        HttpResult result = Perform(easy, request);
        std::lock_guard lock(mutex_);
        running_ = false;
        finished_.push_back({std::move(request), std::move(result)});
    }
    if (easy) curl_easy_cleanup(easy);
}

// Runs on the worker: must not log (the log is the main thread's).
HttpResult CurlHttp::Perform(void* handle, const Request& request) {
    HttpResult result;
    CURL* easy = static_cast<CURL*>(handle);
    if (!easy) {
        result.isNetworkError = true;
        result.error = "could not start a transfer";
        return result;
    }
    curl_easy_reset(easy);
    Transfer transfer;
    transfer.stopping = &stopping_;
    transfer.maxBody = settings_.maxBodyBytes;
    char errors[CURL_ERROR_SIZE] = {};
    Configure(easy, request.url, settings_, transfer, errors);
    CURLcode code = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.isNetworkError = true;
        result.error = kTooLargeError;
    } else if (code != CURLE_OK) {
        result.isNetworkError = true;
        result.error = errors[0] ? errors : curl_easy_strerror(code);
    } else if (result.status >= 400) {
        result.isHttpError = true;
        result.error = transfer.statusLine.empty() ? "HTTP " + std::to_string(result.status) : transfer.statusLine;
    }
    // A cut-off body is not a response anyone should read.
    if (!result.isNetworkError) result.text = std::move(transfer.body);
    if (request.asImage && !result.isNetworkError && !result.isHttpError) DecodeImageBody(result);
    return result;
}

}  // namespace engine
