#include "platform/CurlHttp.h"

#include <curl/curl.h>

#include <vector>

#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/ProgramIdentity.h"
#include "platform/SharedLibrary.h"

namespace engine {
namespace {

// The functions of libcurl in use. The library (with its TLS, SSH, LDAP and
// Kerberos dependencies, several MiB) is loaded by the worker at the first
// request: a session that never goes on the network never maps it.
struct Curl {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    std::string error;  // why the library cannot be used; empty when it can
};

// Loaded and initialised once for the program, from whichever worker asks first.
const Curl& LoadCurl() {
    static const Curl curl = [] {
        Curl c;
        static SharedLibrary library("libcurl.so.4");
        library.Find(c.global_init, "curl_global_init");
        library.Find(c.easy_init, "curl_easy_init");
        library.Find(c.easy_setopt, "curl_easy_setopt");
        library.Find(c.easy_perform, "curl_easy_perform");
        library.Find(c.easy_getinfo, "curl_easy_getinfo");
        library.Find(c.easy_reset, "curl_easy_reset");
        library.Find(c.easy_strerror, "curl_easy_strerror");
        library.Find(c.easy_cleanup, "curl_easy_cleanup");
        if (!library.ok()) c.error = "libcurl: " + library.error();
        else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl could not be initialised";
        return c;
    }();
    return curl;
}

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

void Configure(const Curl& curl, CURL* easy, const std::string& url, const CurlHttp::Settings& s, Transfer& t,
               char* errors) {
    auto set = curl.easy_setopt;
    set(easy, CURLOPT_URL, url.c_str());
    set(easy, CURLOPT_ERRORBUFFER, errors);
    // Signals cannot be used for timeouts in a threaded program.
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    set(easy, CURLOPT_MAXREDIRS, s.maxRedirects);
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    set(easy, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    set(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(s.maxBodyBytes));
    set(easy, CURLOPT_ACCEPT_ENCODING, "");
    set(easy, CURLOPT_USERAGENT, ProgramIdentity::Current().userAgent.c_str());
    set(easy, CURLOPT_WRITEFUNCTION, OnBody);
    set(easy, CURLOPT_WRITEDATA, &t);
    set(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    set(easy, CURLOPT_HEADERDATA, &t);
    set(easy, CURLOPT_NOPROGRESS, 0L);
    set(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    set(easy, CURLOPT_XFERINFODATA, &t);
}

}  // namespace

CurlHttp::CurlHttp() : CurlHttp(Settings{}) {}

CurlHttp::CurlHttp(Settings settings) : settings_(settings) {}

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
    const Curl& curl = LoadCurl();
    // One handle for all requests keeps connections alive between them.
    CURL* easy = curl.error.empty() ? curl.easy_init() : nullptr;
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
    if (easy) curl.easy_cleanup(easy);
}

// Runs on the worker: must not log (the log is the main thread's).
HttpResult CurlHttp::Perform(void* handle, const Request& request) {
    HttpResult result;
    const Curl& curl = LoadCurl();
    CURL* easy = static_cast<CURL*>(handle);
    if (!easy) {
        result.isNetworkError = true;
        result.error = curl.error.empty() ? "could not start a transfer" : curl.error;
        return result;
    }
    curl.easy_reset(easy);
    Transfer transfer;
    transfer.stopping = &stopping_;
    transfer.maxBody = settings_.maxBodyBytes;
    char errors[CURL_ERROR_SIZE] = {};
    Configure(curl, easy, request.url, settings_, transfer, errors);
    CURLcode code = curl.easy_perform(easy);
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.isNetworkError = true;
        result.error = kTooLargeError;
    } else if (code != CURLE_OK) {
        result.isNetworkError = true;
        result.error = errors[0] ? errors : curl.easy_strerror(code);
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
