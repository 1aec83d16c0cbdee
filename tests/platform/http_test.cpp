/*
 * Runs the libcurl client against a small server on the loopback address, which answers by path,
 * and checks what the callbacks are handed. Results wait inside the client until Poll delivers
 * them, so most tests start a request and then poll until its callback has run. Failures come in
 * two kinds: an HTTP error means the server answered with an error status, while a network error
 * covers the rest, such as a refused connection, an oversized body or an image that will not
 * decode. The last tests cover the in-memory client and the swapping of the current one.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "platform/CurlHttp.h"
#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/MemoryHttp.h"
#include "support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls the way the main loop does until done() or a generous limit (a
// guard against hanging, not a measure of speed).
bool PollUntil(Http& http, const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + 20s;
    // The condition is checked before the first Poll, so if it already holds nothing more is
    // delivered. False means the limit ran out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        http.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// One GET, waited for.
HttpResult Fetch(Http& http, const std::string& url, bool asImage = false) {
    std::optional<HttpResult> result;
    http.Get(url, asImage, [&](const HttpResult& r) { result = r; });
    EXPECT_TRUE(PollUntil(http, [&] { return result.has_value(); })) << url;
    // After a timeout the expectation above has already failed; an empty result lets the test go
    // on instead of reading an optional without a value.
    return result.value_or(HttpResult{});
}

// The four alphas all differ, and the last pixel keeps a colour under alpha 0, so lost or
// premultiplied alpha would show in a comparison.
ImageData Checker() {
    return ImageData{2, 2, {255, 0, 0, 255, 0, 255, 0, 200, 0, 0, 255, 100, 9, 8, 7, 0}};
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment must not sit between the test and its server.
        ::setenv("NO_PROXY", "*", 1);
        ::setenv("no_proxy", "*", 1);
        Log::Clear();
    }

    LoopbackServer server{[](const std::string& path) -> std::optional<std::string> { return Serve(path); }};

    // Turns a path into the raw response. Nullopt leaves the request unanswered, which the timeout
    // and abort tests rely on, while an unknown path gets a 500 that names it, so a typing mistake
    // shows up at once.
    static std::optional<std::string> Serve(const std::string& path) {
        using Server = LoopbackServer;
        // Taken from the default settings, so the bodies below stay at the limit and one byte over
        // it if the limit is changed.
        const size_t limit = CurlHttp::Settings{}.maxBodyBytes;
        if (path == "/text") return Server::Response(200, "OK", "hello, table");
        if (path == "/missing") return Server::Response(404, "Not Found", "no such page");
        // Written out by hand to get a status line without a reason phrase.
        if (path == "/teapot") return "HTTP/1.1 418\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (path == "/icon.png") {
            auto png = *Images::EncodePng(Checker());
            return Server::Response(200, "OK", std::string(png.begin(), png.end()), "Content-Type: image/png\r\n");
        }
        if (path == "/exact") return Server::Response(200, "OK", std::string(limit, 'x'));
        if (path == "/huge") return Server::Response(200, "OK", std::string(limit + 1, 'x'));
        if (path == "/huge-unsized") return Server::Response(200, "OK", std::string(limit + 1, 'x'), "", false);
        if (path == "/to-file") return Server::Redirect("file:///etc/passwd");
        if (path == "/to-ftp") return Server::Redirect("ftp://127.0.0.1:1/catalogue.json");
        if (path == "/to-text") return Server::Redirect("/text");
        if (path.rfind("/hops/", 0) == 0) {  // /hops/N redirects N more times, then serves text
            // Skips the six characters of "/hops/": "/hops/2" redirects to "/hops/1", that to
            // "/hops/0", and there the text is served.
            int left = std::atoi(path.c_str() + 6);
            if (left == 0) return Server::Response(200, "OK", "arrived");
            return Server::Redirect("/hops/" + std::to_string(left - 1));
        }
        if (path == "/stall") return std::nullopt;
        return Server::Response(500, "Internal Server Error", "unexpected path " + path);
    }
};

TEST_F(HttpTest, ResultsArriveOnlyInsidePollOnThePollingThread) {
    CurlHttp http;
    EXPECT_TRUE(http.Idle());
    std::optional<HttpResult> result;
    std::thread::id deliveredOn;
    http.Get(server.Url("/text"), false, [&](const HttpResult& r) {
        result = r;
        deliveredOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(http.Idle());

    // Give the worker ample time to finish; without Poll nothing is delivered.
    auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    // Shows that the request did reach the server, so the missing result is due to Poll not having
    // run and not to a request that was never sent.
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(http.Idle());  // finished but not delivered is still pending

    ASSERT_TRUE(PollUntil(http, [&] { return result.has_value(); }));
    // The callback runs on the thread that calls Poll, so it may touch that thread's data without
    // locking.
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_FALSE(result->isNetworkError);
    EXPECT_FALSE(result->isHttpError);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->text, "hello, table");
    EXPECT_EQ(result->error, "");
    EXPECT_FALSE(result->image.has_value());
    EXPECT_TRUE(http.Idle());
}

TEST_F(HttpTest, ImageRequestsDecodeTheBody) {
    CurlHttp http;
    HttpResult result = Fetch(http, server.Url("/icon.png"), true);
    EXPECT_FALSE(result.isNetworkError);
    EXPECT_FALSE(result.isHttpError);
    ASSERT_TRUE(result.image.has_value());
    EXPECT_EQ(*result.image, Checker());
}

TEST_F(HttpTest, AnImageRequestForSomethingElseIsAnError) {
    CurlHttp http;
    HttpResult result = Fetch(http, server.Url("/text"), true);
    // The transfer itself succeeds with status 200, yet a body that is no image is flagged as a
    // network error, so a caller that checks the flags does not go on without a picture.
    EXPECT_TRUE(result.isNetworkError);
    // With a start position of 0, rfind can match only at the very beginning, so this tests the
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(result.error.rfind("image decode failed", 0), 0u) << result.error;
    EXPECT_FALSE(result.image.has_value());
    EXPECT_TRUE(Log::Contains(CurlHttp::kRequestFailedLine));
}

TEST_F(HttpTest, ErrorStatusesAreHttpErrors) {
    CurlHttp http;
    HttpResult missing = Fetch(http, server.Url("/missing"));
    EXPECT_TRUE(missing.isHttpError);
    EXPECT_FALSE(missing.isNetworkError);
    EXPECT_EQ(missing.status, 404);
    // The error is the status line as the server sent it, while the page's body still arrives in
    // text.
    EXPECT_EQ(missing.error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(missing.text, "no such page");
    EXPECT_TRUE(Log::Contains(CurlHttp::kRequestFailedLine));

    HttpResult teapot = Fetch(http, server.Url("/teapot"));
    EXPECT_TRUE(teapot.isHttpError);
    EXPECT_EQ(teapot.status, 418);
    // Without a reason phrase the message ends at the number, with no trailing space.
    EXPECT_EQ(teapot.error, "HTTP/1.1 418");

    // For an image request too the bad status is reported as an HTTP error, and the error page
    // yields no image.
    HttpResult image = Fetch(http, server.Url("/missing"), true);
    EXPECT_TRUE(image.isHttpError);
    EXPECT_FALSE(image.image.has_value());
}

TEST_F(HttpTest, ARefusedConnectionIsANetworkError) {
    // A port that was just free and has nobody listening.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the initialisation, which makes bind pick a free one; getsockname
    // then tells which. The socket never listens and is closed, so a connection to that port is
    // refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);

    CurlHttp http;
    // The port is stored in network byte order. Without ntohs, 8080 (0x1F90) would read as 36895
    // (0x901F) on a little-endian machine.
    HttpResult result = Fetch(http, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/text");
    EXPECT_TRUE(result.isNetworkError);
    EXPECT_FALSE(result.isHttpError);
    // No response ever came, so there is no status to report and it stays 0.
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(Log::Contains(CurlHttp::kRequestFailedLine));
}

TEST_F(HttpTest, BodiesOverTheLimitAreRefused) {
    CurlHttp http;
    // The limit is inclusive: a body of exactly that many bytes still arrives whole.
    HttpResult exact = Fetch(http, server.Url("/exact"));
    EXPECT_FALSE(exact.isNetworkError) << exact.error;
    EXPECT_EQ(exact.text.size(), CurlHttp::Settings{}.maxBodyBytes);

    for (const char* path : {"/huge", "/huge-unsized"}) {
        SCOPED_TRACE(path);
        HttpResult result = Fetch(http, server.Url(path));
        EXPECT_TRUE(result.isNetworkError);
        EXPECT_EQ(result.error, CurlHttp::kTooLargeError);
        // The text is empty rather than cut off at the limit, so partial content cannot be
        // mistaken for a full answer.
        EXPECT_TRUE(result.text.empty());
    }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetchedEvenThroughRedirects) {
    CurlHttp http;
    // The first hop is plain HTTP and allowed; it is the target of the redirect that has to be
    // turned down. The file exists on common Unix systems, so following the redirect would give a
    // text.
    HttpResult redirected = Fetch(http, server.Url("/to-file"));
    EXPECT_TRUE(redirected.isNetworkError);
    EXPECT_TRUE(redirected.text.empty());

    HttpResult direct = Fetch(http, "file:///etc/passwd");
    EXPECT_TRUE(direct.isNetworkError);
    EXPECT_TRUE(direct.text.empty());

    // curl follows redirects to ftp by default; here it must not even try.
    HttpResult ftp = Fetch(http, server.Url("/to-ftp"));
    EXPECT_TRUE(ftp.isNetworkError);
    // A failed connection would be a network error as well. These words show that the scheme
    // itself was turned down.
    EXPECT_NE(ftp.error.find("not supported"), std::string::npos) << ftp.error;
}

TEST_F(HttpTest, RedirectsAreFollowedUpToFive) {
    CurlHttp http;
    // The pair around the limit is "/hops/5", which needs exactly five redirects, and "/hops/6",
    // which needs one more and fails.
    const std::pair<const char*, bool> cases[] = {
        {"/to-text", true}, {"/hops/5", true}, {"/hops/6", false}, {"/hops/50", false}};
    for (const auto& [path, followed] : cases) {
        SCOPED_TRACE(path);
        HttpResult result = Fetch(http, server.Url(path));
        EXPECT_EQ(!result.isNetworkError, followed) << result.error;
        if (followed) {
            EXPECT_EQ(result.status, 200);
        }
    }
}

TEST_F(HttpTest, AStalledServerTimesOut) {
    CurlHttp::Settings settings;
    // The default of 30 s would outlast the 20 s that Fetch is willing to wait.
    settings.totalTimeoutMs = 300;
    CurlHttp http(settings);
    HttpResult result = Fetch(http, server.Url("/stall"));
    EXPECT_TRUE(result.isNetworkError);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(HttpTest, DestroyingTheClientAbortsARunningRequest) {
    // Declared outside the block, so it outlives the client whose callbacks refer to it.
    bool called = false;
    {
        CurlHttp http;  // the default 30 s timeout: only the abort can end this early
        http.Get(server.Url("/stall"), false, [&](const HttpResult&) { called = true; });
        http.Get(server.Url("/text"), false, [&](const HttpResult&) { called = true; });
        auto limit = std::chrono::steady_clock::now() + 20s;
        while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(2ms);
        // Exactly one request has arrived: the stalled one is running and the second still waits
        // behind it. Leaving the block thus covers both states, and neither callback may run.
        ASSERT_EQ(server.RequestCount(), 1);
    }
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, RequestsRunInOrderAndCallbacksMayStartMore) {
    CurlHttp http;
    std::vector<std::string> seen;
    http.Get(server.Url("/text"), false, [&](const HttpResult& r) {
        seen.push_back(r.text);
        // Started from inside a callback, this request queues behind "/missing", which was asked
        // for earlier, so "arrived" comes last.
        http.Get(server.Url("/hops/0"), false, [&](const HttpResult& again) { seen.push_back(again.text); });
    });
    http.Get(server.Url("/missing"), false, [&](const HttpResult& r) { seen.push_back(r.text); });
    ASSERT_TRUE(PollUntil(http, [&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"hello, table", "no such page", "arrived"}));
    EXPECT_TRUE(http.Idle());
}

TEST(MemoryHttp, AnswersFromSetResponsesInsidePoll) {
    MemoryHttp http;
    HttpResult canned;
    canned.status = 200;
    canned.text = "[]";
    http.SetResponse("https://example.invalid/apps.json", canned);

    std::vector<HttpResult> results;
    http.Get("https://example.invalid/apps.json", false, [&](const HttpResult& r) { results.push_back(r); });
    http.Get("https://example.invalid/other", false, [&](const HttpResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(http.Idle());
    // A single Poll delivers both results, so tests with this client need no waiting loop.
    http.Poll();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].text, "[]");
    EXPECT_FALSE(results[0].isNetworkError);
    // A URL without a set response gets a network error rather than silence, so its caller is not
    // left waiting.
    EXPECT_TRUE(results[1].isNetworkError);
    EXPECT_EQ(results[1].error, MemoryHttp::kNoResponseError);
    EXPECT_TRUE(http.Idle());
    // Lists the URLs asked for in order, whether or not a response was set for them.
    EXPECT_EQ(http.Requests(),
              (std::vector<std::string>{"https://example.invalid/apps.json", "https://example.invalid/other"}));
}

TEST(HttpCurrent, CanBeReplacedAndRestored) {
    // Keeps the address of the default client, so the end of the test can show that the same
    // object comes back and not a new one.
    Http& fallback = Http::Current();
    EXPECT_TRUE(fallback.Idle());
    MemoryHttp mine;
    Http::SetCurrent(&mine);
    EXPECT_EQ(&Http::Current(), &mine);
    Http::SetCurrent(nullptr);
    EXPECT_EQ(&Http::Current(), &fallback);
}

}  // namespace
}  // namespace engine
