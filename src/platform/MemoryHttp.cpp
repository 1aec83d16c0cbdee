/*
 * Queues an answer for each Get and runs the callbacks at the next Poll, so a caller is never
 * called back from inside Get.
 */
#include "platform/MemoryHttp.h"

namespace engine {

void MemoryHttp::SetResponse(const std::string& url, HttpResult result) { responses_[url] = std::move(result); }

void MemoryHttp::Get(const std::string& url, bool, Callback done) {
    requests_.push_back(url);
    HttpResult result;
    if (auto it = responses_.find(url); it != responses_.end()) {
        result = it->second;
    } else {
        result.isNetworkError = true;
        result.error = kNoResponseError;
    }
    pending_.push_back({std::move(result), std::move(done)});
}

void MemoryHttp::Poll() {
    // Taking the queue first lets a callback call Get: its request waits for the next Poll.
    std::deque<Pending> ready;
    ready.swap(pending_);
    for (Pending& p : ready)
        if (p.done) p.done(p.result);
}

bool MemoryHttp::Idle() { return pending_.empty(); }

}  // namespace engine
