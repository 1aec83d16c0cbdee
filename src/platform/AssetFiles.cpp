/*
 * Tells which asset files are present or known and fetches missing ones, sharing one transfer
 * among all callers waiting for the same file. Fetch keeps the callbacks in waiting_, Ended queues
 * the outcome in ended_, and Poll matches the two and runs the callbacks, so no caller hears of a
 * result until Poll is called.
 */
#include "platform/AssetFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine {

namespace {
namespace fs = std::filesystem;
AssetFiles* current = nullptr;
}  // namespace

// The error code overload makes a failed lookup read as not present instead of throwing.
bool AssetFiles::Present(const std::string& relative) const {
    std::error_code ec;
    return fs::is_regular_file(Resources::Path(relative), ec);
}

bool AssetFiles::Known(const std::string& relative) const { return Present(relative) || HeldBack().count(relative) > 0; }

// The list, one name per line, is cached until the asset folder changes. If it cannot be opened
// the set stays empty and nothing counts as held back.
const std::set<std::string>& AssetFiles::HeldBack() const {
    // The tests (and a fresh run) may point the resources at another folder.
    if (heldBackRead_ && heldBackFolder_ == Resources::AssetFolder()) return heldBack_;
    heldBackRead_ = true;
    heldBackFolder_ = Resources::AssetFolder();
    heldBack_.clear();
    std::ifstream in(Resources::Path(kHeldBackList));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) heldBack_.insert(line);
    }
    return heldBack_;
}

// The set merges both sources, so a file on disk that is also held back appears once, in sorted
// order. Only direct entries count: for folder "a", "a/b.png" gives "b.png" and "a/c/d.png" is
// skipped.
std::vector<std::string> AssetFiles::List(const std::string& folder) const {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Resources::Path(folder), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) names.insert(it->path().filename().string());
    std::string prefix = folder + "/";
    for (const std::string& held : HeldBack())
        if (held.starts_with(prefix) && held.find('/', prefix.size()) == std::string::npos)
            names.insert(held.substr(prefix.size()));
    return {names.begin(), names.end()};
}

void AssetFiles::Fetch(const std::string& relative, Done done) {
    auto [at, added] = waiting_.try_emplace(relative);
    if (done) at->second.done.push_back(std::move(done));
    // A fetch of this name is already waiting; the callback added above will share its result.
    if (!added) return;
    // Never called back inside the call: the caller is still setting up.
    if (Present(relative))
        Ended(relative, true);
    else
        Download(relative);
}

void AssetFiles::Progressed(const std::string& relative, long long received, long long expected) {
    auto it = waiting_.find(relative);
    if (it == waiting_.end()) return;
    it->second.received = received;
    it->second.expected = expected;
}

void AssetFiles::Ended(const std::string& relative, bool ok) { ended_.emplace_back(relative, ok); }

// Each transfer of known size adds at most 1 to share. With one at 50 of 100 bytes and one at 30
// of an unknown size (0), received is 80, expected 100, running 2 and share 0.5.
AssetFiles::Progress AssetFiles::progress() const {
    Progress sum;
    for (const auto& [name, transfer] : waiting_) {
        sum.received += transfer.received;
        sum.expected += transfer.expected;
        ++sum.running;
        if (transfer.expected > 0)
            sum.share += std::min(1.0, double(transfer.received) / double(transfer.expected));
    }
    return sum;
}

void AssetFiles::Poll() {
    // A callback may fetch again (a retry): only the fetches ended before run now.
    auto ended = std::move(ended_);
    ended_.clear();
    for (auto& [relative, ok] : ended) {
        auto it = waiting_.find(relative);
        if (it == waiting_.end()) continue;
        std::vector<Done> callbacks = std::move(it->second.done);
        // Removed before the callbacks run, so a retry of the same name from inside one starts a
        // new fetch instead of joining the finished one.
        waiting_.erase(it);
        if (!ok) {
            Log::Warning(kFetchFailedLine);
            Log::Info("AssetFiles: " + relative);
        }
        for (Done& done : callbacks) done(ok);
    }
}

AssetFiles& AssetFiles::Current() { return current ? *current : Default(); }

void AssetFiles::SetCurrent(AssetFiles* files) { current = files; }

}  // namespace engine
