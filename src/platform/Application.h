#pragma once
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/ProgramIdentity.h"

namespace engine {

// The application as a whole: quitting, opening links, its identity, pause
// notifications and requests to load another scene.
class Application {
public:
    using PauseListener = std::function<void(bool paused)>;

    Application() = default;
    // Reaps the link openers that have already exited; running ones are left
    // to finish on their own.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Asks the main loop to end after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Withdraws the request: a page cannot end itself, so the web build stays.
    void CancelQuit() { quitRequested_ = false; }

    // Opens an http:, https: or market: link with the desktop's opener; other
    // schemes are refused and logged. Does not wait for the opener. False when
    // refused or the opener could not be started.
    bool OpenURL(const std::string& url);
    // In record-only mode (headless runs, tests) links are only recorded.
    void SetRecordOnly(bool recordOnly) { recordOnly_ = recordOnly; }
    // Every link accepted by OpenURL, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    // The program given the link as its one argument ("xdg-open").
    void SetOpener(std::string program) { opener_ = std::move(program); }
    // Collects openers that have exited, without waiting; also done by OpenURL.
    void ReapChildren();

    // The store identity of the game, used in store links: the program's own
    // unless one was set here.
    const std::string& BundleIdentifier() const {
        return bundleIdentifier_ ? *bundleIdentifier_ : ProgramIdentity::Current().bundleIdentifier;
    }
    void SetBundleIdentifier(std::string id) { bundleIdentifier_ = std::move(id); }

    // Registers a listener for pause changes; returns the id to remove it with.
    int AddPauseListener(PauseListener listener);
    void RemovePauseListener(int id);
    // Tells the listeners the game was paused (minimised, focus lost) or
    // resumed. Repeating the current state notifies nobody.
    void NotifyPause(bool paused);
    bool IsPaused() const { return paused_; }

    // Asks the app loop to load the scene with this build index.
    void LoadSceneAsync(int index);
    // The scene asked for since the last call, if any (the last one wins).
    std::optional<int> TakeRequestedScene();

    static Application& Current();
    // Makes app the current one (not owned); nullptr restores the default.
    static void SetCurrent(Application* app);

    static constexpr const char* kRefusedUrlLine = "Application: refused to open a link";
    static constexpr const char* kOpenFailedLine = "Application: could not start the link opener";
    static constexpr const char* kBadSceneLine = "Application: refused a negative scene index";

    // True for a link OpenURL accepts.
    static bool IsAllowedUrl(const std::string& url);

private:
    struct Listener {
        int id;
        PauseListener callback;
    };

    bool Spawn(const std::string& url);

    bool quitRequested_ = false;
    bool recordOnly_ = false;
    bool paused_ = false;
    std::string opener_ = "xdg-open";
    std::optional<std::string> bundleIdentifier_;
    std::vector<std::string> openedUrls_;
    std::vector<pid_t> children_;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    std::optional<int> requestedScene_;
};

}  // namespace engine
