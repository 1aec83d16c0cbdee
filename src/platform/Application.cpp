/*
 * Holds application-wide state: the links opened, the pause listeners and a pending scene request.
 * OpenURL vets a link before handing it to Spawn, while a scene request is merely stored until
 * TakeRequestedScene collects it. Current yields the instance set by SetCurrent, or else a default
 * built on first use.
 */
#include "platform/Application.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/Log.h"

namespace engine {
namespace {

Application* current = nullptr;

std::string LowerScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

// Bytes are compared as unsigned: a UTF-8 byte such as 0xC3 could be negative as a plain char and
// would then count as below 0x20.
bool HasControlCharacter(const std::string& url) {
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

bool Application::IsAllowedUrl(const std::string& url) {
    std::string scheme = LowerScheme(url);
    bool known = scheme == "http" || scheme == "https" || scheme == "market";
    return known && !HasControlCharacter(url);
}

bool Application::OpenURL(const std::string& url) {
    ReapChildren();
    if (!IsAllowedUrl(url)) {
        Log::Warning(kRefusedUrlLine);
        Log::Info("Application: " + url);
        return false;
    }
    // Record-only mode skips Spawn but still records the link; a failed Spawn leaves no record.
    if (!recordOnly_ && !Spawn(url)) return false;
    openedUrls_.push_back(url);
    return true;
}

int Application::AddPauseListener(PauseListener listener) {
    int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Application::RemovePauseListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Application::NotifyPause(bool paused) {
    if (paused == paused_) return;
    // Stored before the callbacks run, so a listener that asks IsPaused sees the new state.
    paused_ = paused;
    // A listener may add or remove listeners (a component destroyed by
    // another's reaction): walk a snapshot of ids and skip any removed since.
    std::vector<int> ids;
    for (const Listener& l : listeners_) ids.push_back(l.id);
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        PauseListener callback = it->callback;  // a copy: the vector may change inside the call
        if (callback) callback(paused);
    }
}

void Application::LoadSceneAsync(int index) {
    // A refused index leaves an earlier pending request in place.
    if (index < 0) {
        Log::Error(kBadSceneLine);
        return;
    }
    requestedScene_ = index;
}

std::optional<int> Application::TakeRequestedScene() {
    std::optional<int> scene = requestedScene_;
    requestedScene_.reset();
    return scene;
}

Application& Application::Current() {
    if (current) return *current;
    static Application defaultApp;
    return defaultApp;
}

void Application::SetCurrent(Application* app) { current = app; }

}  // namespace engine
