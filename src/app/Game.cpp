#include "app/Game.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <SDL.h>

#include "app/FingerReach.h"
#include "app/GamePopup.h"
#include "app/GameScene.h"
#include "app/LoaderScene.h"
#include "app/TableProbe.h"
#include "app/ThisProgram.h"
#include "piles/Stock.h"
#include "ads/HeadlessAds.h"
#include "ads/HouseAds.h"
#include "platform/MemoryHttp.h"
#include "promo/AdManager.h"
#include "promo/MoreGames.h"
#include "platform/AssetFiles.h"
#include "platform/Button.h"
#include "platform/FontFinder.h"
#include "platform/GroupFader.h"
#include "platform/HeadlessAudio.h"
#include "platform/Input.h"
#include "platform/LayoutGroup.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/MixerAudio.h"
#include "platform/PointerEventData.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/Sprites.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "platform/VideoSubsystem.h"
#include "platform/Window.h"
#include "scoring/MatchStatistics.h"
#include "screen/ApplicationPauseWatcher.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "promo/WebGLLoader.h"
#include "table/BoardManager.h"
#include "themes/UserPrefs.h"

namespace klondike {

namespace {
namespace fs = std::filesystem;

std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The start files a web page holds back until the loader has fetched them;
// a file simply missing (a broken install) is not waited for.
bool StartFilesHeldBack() {
    const auto& files = engine::AssetFiles::Current();
    for (const std::string& file : GameSceneAssets::StartFiles())
        if (files.Known(file) && !files.Present(file)) return true;
    return false;
}

bool HasAssets(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "faces" / "set1.png", ec);
}
}  // namespace

Game::Game(GameOptions options) : options_(std::move(options)) { engine::ProgramIdentity::Set(ThisProgram()); }

Game::~Game() {
    EndRun();
    // The sound device goes before the window: both share SDL's state.
    engine::Audio::SetCurrent(nullptr);
    audio_.reset();
    window_.reset();
    engine::Ads::SetCurrent(nullptr);
    engine::Http::SetCurrent(nullptr);
    engine::Prefs::SetCurrent(nullptr);
    engine::Files::SetCurrent(nullptr);
    engine::Network::SetCurrent(nullptr);
    engine::Application::SetCurrent(nullptr);
}

std::string Game::FindAssetFolder(const std::string& given) {
    if (!given.empty()) return given;
    fs::path here = ProgramFolder();
    for (fs::path candidate : {here / "assets", here / ".." / "share" / "klondike" / "assets"})
        if (HasAssets(candidate)) return candidate.lexically_normal().string();
    return (here / "assets").string();
}

bool Game::Start() {
    // Where things live.
    dataFolder_ = options_.dataDir.empty() ? engine::Files::DefaultDataFolder() : options_.dataDir;
    assetFolder_ = FindAssetFolder(options_.assets);
    // The decoding and sound threads' buffers are given back with the main heap's.
    engine::Memory::ShareOneHeap();
    assets_ = GameSceneAssets::Load(assetFolder_);

    // The services every run shares.
    files_ = std::make_unique<engine::Files>(dataFolder_);
    engine::Files::SetCurrent(files_.get());
    network_.SetForcedOffline(options_.offline);
    engine::Network::SetCurrent(&network_);
    application_.SetRecordOnly(options_.headless);
    engine::Application::SetCurrent(&application_);
    // Windowed, the sound device opens once the window is there, beside the
    // first frames (MixerAudio opens it on a thread of its own).
    audio_ = std::make_unique<engine::HeadlessAudio>();
    engine::Audio::SetCurrent(audio_.get());
    if (options_.headless) {
        ads_ = std::make_unique<engine::HeadlessAds>();
        headlessHttp_ = std::make_unique<engine::MemoryHttp>();
        engine::Http::SetCurrent(headlessHttp_.get());
    } else {
        ads_ = std::make_unique<engine::HouseAds>();
    }
    engine::Ads::SetCurrent(ads_.get());
    ReadPrefs();
    // The first table's background decodes on a worker thread from here on,
    // beside the window's opening. It reads no environment variable, which
    // the video subsystem sets for a moment; fontconfig does, so the fonts
    // are looked up ahead once that is over.
    if (!StartFilesHeldBack()) GameSceneAssets::PrepareBackground(UserPrefs::Background());
    if (!options_.headless) {
        video_ = std::make_unique<engine::VideoSubsystem>();
        engine::FontFinder::LookUpAhead();
    }

    // The screen: a window, or a headless screen on a manual clock.
    if (options_.headless) {
        engine::Screen::SetSize(options_.width, options_.height);
        clock_ = std::make_unique<engine::ManualClock>(1.0 / 60.0);
    } else {
        engine::Window::Options window;
        window.width = options_.width;
        window.height = options_.height;
        using Choice = engine::Window::RendererChoice;
        window.renderer = options_.renderer == GameOptions::Renderer::Software ? Choice::Software
                          : options_.renderer == GameOptions::Renderer::OpenGL ? Choice::OpenGL
                                                                               : Choice::Automatic;
        window_ = engine::Window::Open(window);
        if (!window_) {
            engine::Log::Error(kNoWindowLine);
            return false;
        }
        audio_ = std::make_unique<engine::MixerAudio>();
        engine::Audio::SetCurrent(audio_.get());
        window_->SetPauseCallback([this](bool paused) { OnPause(paused); });
        window_->SetKeyCallback([this](SDL_Keycode key, Uint16 modifiers) { OnKeyDown(key, modifiers); });
        // Windowed frames are timed by the real-time loop, which gives each its length.
        clock_ = std::make_unique<engine::ManualClock>(1.0 / 60.0);
    }
    StartRun();
    return true;
}

void Game::ResetRunStatics() {
    // What a fresh start of the program would find: the engine's clock and
    // pointer, the switcher's arrangement, the pause callbacks of the cards
    // of an earlier run, the seed, and the given deck.
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Screen::SetOrientation(engine::Screen::Orientation::AutoRotation);
    ScreenOrientationSwitcher::isPortrait = true;
    ScreenOrientationSwitcher::OnOrientationSwitchToPortrait.clear();
    ScreenOrientationSwitcher::OnOrientationSwitchToLandscape.clear();
    ApplicationPauseWatcher::Clear();
    if (options_.seed)
        engine::Random::SetRunSeed(*options_.seed);
    else
        engine::Random::ClearRunSeed();
    BoardManager::presetDeckOrder = options_.deck;
    MoreGames::isLoaded = false;
    AdManager::isClicked = false;
}

void Game::ReadPrefs() {
    prefs_ = std::make_unique<engine::FilePrefs>((fs::path(dataFolder_) / kPrefsFile).string());
    engine::Prefs::SetCurrent(prefs_.get());
}

// The caller has read the preferences from the file, as a new run would.
void Game::StartRun() {
    ResetRunStatics();

    scene_ = std::make_unique<engine::Scene>();
    loop_ = std::make_unique<engine::FrameLoop>(*scene_, *clock_);
    engine::LayoutGroup::Install(*loop_);
    events_ = std::make_unique<engine::EventSystem>(*scene_);
    // Finished downloads and advert events are handed to the game here, on
    // the main loop, before the pointer's events; the keys come after them.
    // Like those, what arrived while the loop slept waits for the frame that
    // hands the input over, so what it starts plays from its first frame.
    loop_->AddInputHook([] {
        if (engine::Input::heldBack()) return;
        engine::Http::Current().Poll();
        engine::AssetFiles::Current().Poll();
        engine::Ads::Current().Poll();
        engine::Audio::Current().Poll();
    });
    events_->Install(*loop_);
    loop_->AddInputHook([this] { HandlePendingKeys(); });
    engine::EventSystem::SetCurrent(events_.get());
    // The table starts once its art is in: until then the loader fetches it.
    loaderShown_ = StartFilesHeldBack();
    if (loaderShown_)
        LoaderScene::Build(*scene_, GameSceneAssets::StartFiles());
    else
        GameScene::Build(*scene_, assets_);
    StartRealTime();
    // Headless, the run begins with its first frame done, as the window's
    // would be by the time a player could act: the components have started
    // and the deal is under way.
    if (options_.headless) Step();
}

void Game::StartRealTime() {
    if (window_) {
        shell_ = std::make_unique<engine::Shell>(*window_, *loop_);
    } else {
        inputAfterIdle_ = false;
        virtualTime_.ClearEvent();
        headlessLoop_ = std::make_unique<engine::RealTimeLoop>(*loop_, virtualTime_);
    }
    engine::RealTimeLoop& loop = realTime();
    // The clock label changes every whole second of playing time.
    loop.AddWakeSource([]() -> std::optional<float> {
        auto* stats = MatchStatistics::instance;
        if (!stats || !stats->timeRun) return std::nullopt;
        double played = stats->GetGameTime();
        return float((1.0 - (played - std::floor(played))) / std::max(engine::Time::timeScale, 1e-3f));
    });
    // A key pressed while the loop sleeps is handled in the frame it wakes for,
    // not at the next clock tick (never, with the clock stopped).
    loop.AddWakeSource([this]() -> std::optional<float> {
        if (pendingKeys_.empty()) return std::nullopt;
        return 0.0f;
    });
    // A download under way is looked at now and then: its result is handed over in a frame.
    loop.AddWakeSource([]() -> std::optional<float> {
        if (engine::Http::Current().Idle() && engine::AssetFiles::Current().Idle()) return std::nullopt;
        return 0.05f;
    });
}

engine::RealTimeLoop& Game::realTime() { return shell_ ? shell_->loop() : *headlessLoop_; }

void Game::EndRun() {
    // The loops and the event system refer to the scene: they go first.
    pendingKeys_.clear();
    shell_.reset();
    headlessLoop_.reset();
    events_.reset();
    loop_.reset();
    scene_.reset();
    ApplicationPauseWatcher::Clear();
    BoardManager::presetDeckOrder.clear();
    engine::Input::Reset();
}

void Game::Restart() {
    EndRun();
    ReadPrefs();
    StartRun();
}

void Game::HandOverToTable() {
    std::optional<int> asked = application_.TakeRequestedScene();
    if (!loaderShown_ || asked != WebGLLoader::kGameSceneIndex) return;
    // The files the loader fetched are read with the rest; the run starts as a fresh one.
    assets_ = GameSceneAssets::Load(assetFolder_);
    EndRun();
    ReadPrefs();
    StartRun();
    stepClock_ = false;
}

void Game::Step(double seconds) {
    if (!headlessLoop_) {
        loop_->RunFrame(seconds);
        return;
    }
    virtualTime_.Advance(seconds);
    if (inputAfterIdle_) {
        // The input's frame after a sleep: the slept time is run first.
        inputAfterIdle_ = false;
        virtualTime_.ClearEvent();
        headlessLoop_->Advance();
    } else {
        headlessLoop_->Frame(seconds);
    }
    HandOverToTable();
}

void Game::Idle(double seconds) {
    if (!headlessLoop_ || seconds <= 0) return;
    virtualTime_.ExpectEventIn(seconds);
    // The windowed loop's turns, up to the moment the input arrives.
    while (!virtualTime_.EventArrived())
        if (headlessLoop_->Sleep() && !virtualTime_.EventArrived()) headlessLoop_->RunTurn();
    inputAfterIdle_ = true;
}

void Game::TapAt(glm::vec2 at) {
    pointer_.Tap(at);
    Step();
}

void Game::DragBetween(glm::vec2 from, glm::vec2 to) {
    pointer_.Press(from);
    Step();
    for (int i = 1; i <= kDragSteps; ++i) {
        pointer_.MoveTo(from + (to - from) * (float(i) / kDragSteps));
        Step();
    }
    pointer_.Release(to);
    Step();
}

bool Game::PressControl(const std::string& name) {
    engine::Node* n = scene_->Find(name);
    if (!n || !TableProbe::IsShown(*n)) return false;
    if (auto* button = n->GetComponent<engine::Button>()) return button->Press();
    if (auto* toggle = n->GetComponent<engine::Toggle>()) return toggle->Press();
    return false;
}

bool Game::PressReachable(const std::string& name) {
    engine::Node* n = scene_->Find(name);
    if (!n) return false;
    auto reach = FingerReach::Of(*events_, *n);
    // The bottom panel's buttons slide off the screen with it; a finger
    // opens the panel first, so they count while its arrow can be tapped.
    if (reach.result == FingerReach::Result::OffScreen)
        if (engine::Node* arrow = scene_->Find("SettingsArrow"); arrow && FingerReach::IsUnder(n, *arrow->parent()))
            reach = FingerReach::Of(*events_, *arrow);
    return reach.reachable() && PressControl(name);
}

bool Game::DrawFromStock() {
    // As a tap on the stock: refused while the table, or the stock, takes no
    // input, and while anything but the table (a pop-up, an advert, a dimmed
    // screen) would take a tap there.
    engine::Node* stockNode = scene_->Find("Stock");
    auto* stock = stockNode ? stockNode->GetComponent<Stock>() : nullptr;
    engine::Node* table = scene_->Find("Table");
    engine::Node* lifted = scene_->FindWithTag("UndoHolder");
    if (!stock || !table || !engine::GroupFader::EffectiveBlocksRaycasts(stockNode)) return false;
    auto reach = FingerReach::Of(*events_, *stockNode);
    bool onTable = reach.hit && (FingerReach::IsUnder(reach.hit, *table) || (lifted && FingerReach::IsUnder(reach.hit, *lifted)));
    if (!onTable) return false;
    stock->OnPointerClick(engine::PointerEventData{});
    return true;
}

bool Game::CloseOpenPopup() {
    // The top-most pop-up first, through the button a player would use.
    static const std::pair<const char*, const char*> closers[] = {
        {"BuyItemPopup", "CloseBuyItemBtn"}, {"ShopPanel", "CloseShopBtn"},
        {"ExitPopup", "ExitCloseBtn"}, {"OptionsPanel", "CloseOptionsBtn"}, {"NoMoreMovesPopup", "ContinueBtn"}};
    // Only the top-most: a pop-up under an advert stays.
    for (auto& [popup, button] : closers) {
        engine::Node* n = scene_->Find(popup);
        if (n && TableProbe::IsShown(*n)) return PressReachable(button);
    }
    if (engine::Node* finish = scene_->Find("FinishPopup"); finish && TableProbe::IsShown(*finish)) {
        auto* popup = finish->GetComponent<GamePopup>();
        if (!popup || !FingerReach::Of(*events_, *finish).reachable()) return false;
        popup->Close();
        return true;
    }
    return false;
}

void Game::OnKeyDown(SDL_Keycode key, Uint16 modifiers) {
    if (key == SDLK_z && (modifiers & KMOD_CTRL)) pendingKeys_.push_back(Key::Undo);
    else if (key == SDLK_h) pendingKeys_.push_back(Key::Hint);
    else if (key == SDLK_n) pendingKeys_.push_back(Key::NewGame);
    else if (key == SDLK_r) pendingKeys_.push_back(Key::Replay);
    else if (key == SDLK_SPACE) pendingKeys_.push_back(Key::Draw);
    else if (key == SDLK_ESCAPE) pendingKeys_.push_back(Key::Close);
}

void Game::HandlePendingKeys() {
    // Keys wait, like the pointer, while the loop replays time they did not see.
    if (engine::Input::heldBack()) return;
    std::vector<Key> keys;
    keys.swap(pendingKeys_);
    for (Key key : keys) HandleKey(key);
}

void Game::HandleKey(Key key) {
    switch (key) {
        case Key::Undo: PressReachable("UndoBtn"); break;
        case Key::Hint: PressReachable("HintBtn"); break;
        case Key::NewGame: PressReachable("NewGameBtn"); break;
        case Key::Replay: PressReachable("ReplayBtn"); break;
        case Key::Draw: DrawFromStock(); break;
        case Key::Close: CloseOpenPopup(); break;
    }
}

void Game::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (window_)
        SDL_SetWindowSize(window_->sdlWindow(), width, height);
    else
        engine::Screen::SetSize(width, height);
}

void Game::OnPause(bool paused) {
    application_.NotifyPause(paused);
    ApplicationPauseWatcher::OnApplicationPause(paused);
}

int Game::RunWindowed() {
    if (!shell_) return 1;
    shell_->Run();
    return 0;
}


bool Game::Busy() const {
    const engine::RealTimeLoop* loop = shell_ ? &shell_->loop() : headlessLoop_.get();
    return loop && loop->Busy();
}

bool Game::StepWindowed(double now) {
    if (!shell_) return false;
    stepNow_ = now;
    if (!stepClock_) {
        // The caller's clock (the browser's frame time) drives the turns from now on.
        stepClock_ = true;
        shell_->UseClock([this] { return stepNow_; });
    }
    bool running = shell_->StepWithoutWaiting();
    HandOverToTable();
    return running;
}

}  // namespace klondike
