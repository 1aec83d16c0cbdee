#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace engine {

// Http without a network: answers from responses set in advance, delivered
// in Poll like the real client's. For headless runs and tests.
class MemoryHttp : public Http {
public:
    // The answer every later GET of url gets.
    void SetResponse(const std::string& url, HttpResult result);

    // A url with no response set gets a network error.
    void Get(const std::string& url, bool asImage, Callback done) override;
    void Poll() override;
    bool Idle() override;

    // Every url requested so far, in order.
    const std::vector<std::string>& Requests() const { return requests_; }

    static constexpr const char* kNoResponseError = "no response for this url";

private:
    struct Pending {
        HttpResult result;
        Callback done;
    };

    std::map<std::string, HttpResult> responses_;
    std::deque<Pending> pending_;
    std::vector<std::string> requests_;
};

}  // namespace engine
