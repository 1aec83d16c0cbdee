#pragma once
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "ads/Ads.h"
#include "app/CommandLine.h"
#include "app/GameSceneAssets.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/EventSystem.h"
#include "platform/FilePrefs.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "platform/Network.h"
#include "platform/RealTimeLoop.h"
#include "platform/Scene.h"
#include "platform/SimulatedPointer.h"
#include "platform/VirtualTimeHost.h"

namespace engine {
class Shell;
class VideoSubsystem;
class Window;
}  // namespace engine

namespace klondike {

// The running game: the services (preferences in the data folder, files,
// network, application, audio), the scene of one run with its frame loop and
// event system, and in windowed mode the window around them. Frames run
// through the engine's real-time loop: against the window, or headless on a
// virtual clock whose frames the caller steps (Step) and whose idle moments
// it asks for (Idle).
class Game {
public:
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Sets up the services and the first run. False (and a log line) when the
    // window cannot be opened.
    bool Start();
    // Ends the run and starts a new one with the same data folder and
    // options, as a fresh start of the program would (the given deck deals again).
    void Restart();

    // Headless: one frame of this many seconds (any length from a 240 Hz
    // display's to a stalled machine's; the frame loop caps it at 0.1 s).
    void Step(double seconds = 1.0 / 60.0);
    // Headless: what the windowed loop does when nothing moves for this many
    // seconds and input then arrives: it sleeps, wakes for whatever is due
    // (running its frames), and leaves the time since its last frame to be
    // run, before the input is handed over, by the next Step: the input's frame.
    void Idle(double seconds);
    // Windowed: the main loop until the window closes or the game quits; the exit status.
    int RunWindowed();
    // Windowed, one turn that never waits (a browser calls it once per display
    // frame): handles the queued events, then runs the frames the time since
    // the last run asks for, unless nothing moves and nothing is due yet.
    // now: seconds on any steady clock. False once the game asks to end.
    bool StepWindowed(double now);
    // Something moves (a tween or routine wants the next frame, the pointer is
    // held or its events wait): frames are wanted at the display's rate.
    bool Busy() const;

    // Presses the active, interactable button or toggle of that name, as a tap
    // would; false when there is none or it does not take input now.
    bool PressControl(const std::string& name);
    // The keyboard shortcuts: Ctrl+Z undo, H hint, N new game, R replay,
    // Space draws from the stock, Escape closes the open pop-up. A key acts
    // only where a finger could press its control at that moment.
    enum class Key { Undo, Hint, NewGame, Replay, Draw, Close };
    void HandleKey(Key key);
    // Screen size (the window's, or the headless screen's).
    void Resize(int width, int height);

    // Headless pointer gestures at scene positions (pixels, origin bottom
    // left), stepped frame by frame as a finger would make them:
    // a tap is one frame; a drag presses (one frame), moves to `to` in
    // dragSteps frames, and releases (one frame).
    void TapAt(glm::vec2 at);
    void DragBetween(glm::vec2 from, glm::vec2 to);
    static constexpr int kDragSteps = 10;

    // The table is up: the run shows the game scene, not the loader.
    bool TableShown() const { return !loaderShown_; }

    const GameOptions& options() const { return options_; }
    engine::Scene& scene() { return *scene_; }
    engine::FrameLoop& loop() { return *loop_; }
    engine::EventSystem& events() { return *events_; }
    // The real-time loop the frames run through (the window's, or the virtual clock's).
    engine::RealTimeLoop& realTime();
    engine::Window* window() { return window_.get(); }
    engine::Audio& audio() { return *audio_; }
    engine::Prefs& prefs() { return *prefs_; }
    engine::Application& application() { return application_; }
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& assetFolder() const { return assetFolder_; }

    // The asset folder: --assets, else "assets" beside the program, else the installed share folder.
    static std::string FindAssetFolder(const std::string& given);
    static constexpr const char* kPrefsFile = "prefs.json";
    static constexpr const char* kNoWindowLine = "The game window could not be opened";

private:
    void ReadPrefs();
    void StartRun();
    void EndRun();
    void ResetRunStatics();
    void StartRealTime();
    // After a frame: the loader asked for the table, so the game scene replaces it.
    void HandOverToTable();
    void OnKeyDown(SDL_Keycode key, Uint16 modifiers);
    void HandlePendingKeys();
    bool PressReachable(const std::string& name);
    bool DrawFromStock();
    bool CloseOpenPopup();
    void OnPause(bool paused);

    GameOptions options_;
    std::string dataFolder_;
    std::string assetFolder_;
    GameSceneAssets assets_;

    std::unique_ptr<engine::Files> files_;
    std::unique_ptr<engine::FilePrefs> prefs_;
    engine::Network network_;
    engine::Application application_;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<engine::Ads> ads_;
    // Headless runs never go on the network: every request fails as offline.
    std::unique_ptr<engine::Http> headlessHttp_;
    // Opened before the window (and closed after it), so that the work the
    // first frame waits for can start on worker threads once it is up.
    std::unique_ptr<engine::VideoSubsystem> video_;
    std::unique_ptr<engine::Window> window_;

    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::unique_ptr<engine::EventSystem> events_;
    engine::SimulatedPointer pointer_;
    // Windowed: the loop against the window. Headless: the same loop on a virtual clock.
    std::unique_ptr<engine::Shell> shell_;
    engine::VirtualTimeHost virtualTime_;
    std::unique_ptr<engine::RealTimeLoop> headlessLoop_;
    // An Idle ended with input arriving: the next Step is the input's frame.
    bool inputAfterIdle_ = false;
    // Keys pressed since the last input phase, handled in it.
    std::vector<Key> pendingKeys_;
    // StepWindowed's clock: the time its caller gave last.
    double stepNow_ = 0.0;
    bool stepClock_ = false;
    // The run shows the loader scene (the start files were still to come).
    bool loaderShown_ = false;
};

}  // namespace klondike
