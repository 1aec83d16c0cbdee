/*
 * Gives tests a real HTTP peer inside their own process. A background thread accepts a connection,
 * reads the request head, records the path, sends the answer and closes the socket before it
 * accepts the next. The test's thread and the server's share the responses and the request list
 * under one mutex, and an atomic flag ends the server's waits when the object is destroyed.
 */
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1, one connection at a time, serving
// whole responses set per path (paths without one get a 404), or whatever a
// handler returns for the path: its nullopt holds the connection open without
// an answer until the server stops. Every request path is recorded.
class LoopbackServer {
public:
    using Handler = std::function<std::optional<std::string>(const std::string& path)>;

    explicit LoopbackServer(Handler handler = {}) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so runs side by side don't collide; getsockname
        // below reads back which one it was.
        address.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 16) != 0)
            ADD_FAILURE() << "could not listen on loopback";
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last: the socket is already listening, and the mutex and containers declared
        // after thread_ are already built.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag must come before the join, or the thread would never leave its loop; the socket
        // is closed after it, since the thread polls it until then.
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // withLength false leaves Content-Length out: the body ends when the connection does.
    static std::string Response(int status, const std::string& reason, const std::string& body,
                                const std::string& headers = "", bool withLength = true) {
        std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
        if (withLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        // The extra headers go in verbatim, so each must bring its own line ending, as in
        // Redirect; otherwise "Connection: close" would run on in the same line.
        out += headers + "Connection: close\r\n\r\n" + body;
        return out;
    }
    static std::string Redirect(const std::string& location) {
        return Response(302, "Found", "", "Location: " + location + "\r\n");
    }

    // What a GET of path (with its query) answers from now on.
    void Set(const std::string& path, std::string rawResponse) {
        std::lock_guard lock(mutex_);
        responses_[path] = std::move(rawResponse);
    }
    void SetOk(const std::string& path, const std::string& body) { Set(path, Response(200, "OK", body)); }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> Requests() const {
        // The list is copied under the lock, so the caller can read it while the server goes on
        // recording.
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int RequestCount() const {
        std::lock_guard lock(mutex_);
        return int(requests_.size());
    }
    int CountOf(const std::string& path) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& p : requests_) n += p == path;
        return n;
    }

private:
    // Polls in slices of 20 ms so that a stop is noticed soon even if no data comes; false means
    // the server is stopping. A hang-up also counts as readable, and recv then reports it.
    bool WaitReadable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    std::optional<std::string> ReadPath(int fd) {
        std::string request;
        char chunk[4096];
        // The head may arrive in several pieces, so the search for its closing blank line covers
        // all that has been gathered.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(fd)) return std::nullopt;
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            request.append(chunk, size_t(n));
        }
        // The path lies between the first two spaces: in "GET /a?x=1 HTTP/1.1" start is 4, the
        // next space is at 10, and the 6 characters "/a?x=1" are returned.
        size_t start = request.find(' ') + 1;
        return request.substr(start, request.find(' ', start) - start);
    }

    void SendAll(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return, where SIGPIPE would end the test process.
            ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client gave up (a size limit): fine
            done += size_t(n);
        }
    }

    std::optional<std::string> Answer(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            // Recorded before the answer goes out, so a client that has its reply is already
            // counted.
            requests_.push_back(path);
            if (!handler_) {
                auto it = responses_.find(path);
                return it != responses_.end() ? it->second : Response(404, "Not Found", "no such page");
            }
        }
        // Called after the lock is released, so a handler may itself use Set or CountOf without
        // deadlock. With a handler in place, responses stored by Set are not consulted.
        return handler_(path);
    }

    void Serve() {
        while (WaitReadable(listen_)) {
            int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            if (auto path = ReadPath(fd)) {
                // Without a reply the thread stays here until the stop, so later connections are
                // not served meanwhile.
                if (auto reply = Answer(*path)) SendAll(fd, *reply);
                else while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(fd);
        }
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> responses_;
    std::vector<std::string> requests_;
};
