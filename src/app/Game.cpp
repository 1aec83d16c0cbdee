#include "app/Game.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>

#include "app/GamePopup.h"
#include "app/GameScene.h"
#include "app/TableProbe.h"
#include "piles/Stock.h"
#include "platform/HeadlessAds.h"
#include "platform/HouseAds.h"
#include "platform/MemoryHttp.h"
#include "promo/AdManager.h"
#include "promo/MoreGames.h"
#include "platform/Button.h"
#include "platform/GroupFader.h"
#include "platform/HeadlessAudio.h"
#include "platform/Input.h"
#include "platform/LayoutGroup.h"
#include "platform/Log.h"
#include "platform/MixerAudio.h"
#include "platform/PointerEventData.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Sprites.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "platform/Window.h"
#include "screen/ApplicationPauseWatcher.h"
#include "screen/ScreenOrientationSwitcher.h"
#include "table/BoardManager.h"

namespace klondike {

namespace {
namespace fs = std::filesystem;

std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool HasAssets(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / "faces" / "set1.png", ec);
}
}  // namespace

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() {
    EndRun();
    window_.reset();
    engine::Ads::SetCurrent(nullptr);
    engine::Http::SetCurrent(nullptr);
    engine::Audio::SetCurrent(nullptr);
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
    // 1. Where things live.
    dataFolder_ = options_.dataDir.empty() ? engine::Files::DefaultDataFolder() : options_.dataDir;
    assetFolder_ = FindAssetFolder(options_.assets);
    assets_ = GameSceneAssets::Load(assetFolder_);

    // 2. The services every run shares.
    files_ = std::make_unique<engine::Files>(dataFolder_);
    engine::Files::SetCurrent(files_.get());
    network_.SetForcedOffline(options_.offline);
    engine::Network::SetCurrent(&network_);
    application_.SetRecordOnly(options_.headless);
    engine::Application::SetCurrent(&application_);
    if (options_.headless)
        audio_ = std::make_unique<engine::HeadlessAudio>();
    else
        audio_ = std::make_unique<engine::MixerAudio>();
    engine::Audio::SetCurrent(audio_.get());
    if (options_.headless) {
        ads_ = std::make_unique<engine::HeadlessAds>();
        headlessHttp_ = std::make_unique<engine::MemoryHttp>();
        engine::Http::SetCurrent(headlessHttp_.get());
    } else {
        ads_ = std::make_unique<engine::HouseAds>();
    }
    engine::Ads::SetCurrent(ads_.get());

    // 3. The screen: a window, or a headless screen on a manual clock.
    if (options_.headless) {
        engine::Screen::SetSize(options_.width, options_.height);
        clock_ = std::make_unique<engine::ManualClock>(1.0 / 60.0);
    } else {
        engine::Window::Options window;
        window.width = options_.width;
        window.height = options_.height;
        window_ = engine::Window::Open(window);
        if (!window_) {
            engine::Log::Error(kNoWindowLine);
            return false;
        }
        window_->SetPauseCallback([this](bool paused) { OnPause(paused); });
        window_->SetKeyCallback([this](SDL_Keycode key, Uint16 modifiers) {
            if (key == SDLK_z && (modifiers & KMOD_CTRL)) HandleKey(Key::Undo);
            else if (key == SDLK_h) HandleKey(Key::Hint);
            else if (key == SDLK_n) HandleKey(Key::NewGame);
            else if (key == SDLK_r) HandleKey(Key::Replay);
            else if (key == SDLK_SPACE) HandleKey(Key::Draw);
            else if (key == SDLK_ESCAPE) HandleKey(Key::Close);
        });
        // Windowed frames are timed by RunWindowed itself.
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

void Game::StartRun() {
    ResetRunStatics();
    // The preferences are read from the file as a new run would.
    prefs_ = std::make_unique<engine::FilePrefs>((fs::path(dataFolder_) / kPrefsFile).string());
    engine::Prefs::SetCurrent(prefs_.get());

    scene_ = std::make_unique<engine::Scene>();
    loop_ = std::make_unique<engine::FrameLoop>(*scene_, *clock_);
    engine::LayoutGroup::Install(*loop_);
    events_ = std::make_unique<engine::EventSystem>(*scene_);
    events_->Install(*loop_);
    engine::EventSystem::SetCurrent(events_.get());
    // Finished downloads and advert events are handed to the game here, on
    // the main loop, before the pointer's events.
    loop_->AddInputHook([] {
        engine::Http::Current().Poll();
        engine::Ads::Current().Poll();
    });
    if (window_) {
        loop_->AddDrawHook([this] {
            if (skipDraw_) return;
            if (window_->renderer().Prepare(*scene_) || window_->TakeRedrawRequest()) {
                window_->renderer().Submit();
                window_->Present();
            }
        });
    }
    GameScene::Build(*scene_, assets_);
    // Headless, the run begins with its first frame done, as the window's
    // would be by the time a player could act: the components have started
    // and the deal is under way.
    if (options_.headless) Step();
}

void Game::EndRun() {
    // The event system and the loop refer to the scene: they go first.
    events_.reset();
    loop_.reset();
    scene_.reset();
    ApplicationPauseWatcher::Clear();
    BoardManager::presetDeckOrder.clear();
    engine::Input::Reset();
}

void Game::Restart() {
    EndRun();
    StartRun();
}

void Game::Step(double seconds) {
    if (auto* manual = dynamic_cast<engine::ManualClock*>(clock_.get())) manual->SetStep(seconds);
    loop_->RunFrame();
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

bool Game::DrawFromStock() {
    // As a tap on the stock: refused while the table, or the stock, takes no input.
    engine::Node* stockNode = scene_->Find("Stock");
    auto* stock = stockNode ? stockNode->GetComponent<Stock>() : nullptr;
    if (!stock || !engine::GroupFader::EffectiveBlocksRaycasts(stockNode)) return false;
    stock->OnPointerClick(engine::PointerEventData{});
    return true;
}

bool Game::CloseOpenPopup() {
    // The top-most pop-up first, through the button a player would use.
    static const std::pair<const char*, const char*> closers[] = {
        {"BuyItemPopup", "CloseBuyItemBtn"}, {"ShopPanel", "CloseShopBtn"},
        {"ExitPopup", "ExitCloseBtn"}, {"OptionsPanel", "CloseOptionsBtn"}, {"NoMoreMovesPopup", "ContinueBtn"}};
    for (auto& [popup, button] : closers) {
        engine::Node* n = scene_->Find(popup);
        if (n && TableProbe::IsShown(*n)) return PressControl(button);
    }
    if (engine::Node* finish = scene_->Find("FinishPopup"); finish && TableProbe::IsShown(*finish)) {
        if (auto* popup = finish->GetComponent<GamePopup>()) popup->Close();
        return true;
    }
    return false;
}

void Game::HandleKey(Key key) {
    switch (key) {
        case Key::Undo: PressControl("UndoBtn"); break;
        case Key::Hint: PressControl("HintBtn"); break;
        case Key::NewGame: PressControl("NewGameBtn"); break;
        case Key::Replay: PressControl("ReplayBtn"); break;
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

double Game::IdleWait() const {
    // Until the next thing due, and at least once a second for the clock label.
    double wait = 1.0 - std::fmod(double(engine::Time::time), 1.0);
    if (auto next = scene_->SecondsUntilNextWake()) wait = std::min(wait, double(*next));
    return std::clamp(wait, 0.001, 1.0);
}

int Game::RunWindowed() {
    if (!window_) return 1;
    const double frame = window_->RefreshInterval();
    const double ticks = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!window_->quitRequested() && !application_.QuitRequested()) {
        // Something moves (a tween or routine wants the next frame, the
        // pointer is held): frames at the display rate. Otherwise sleep until
        // input or the next thing due.
        if (Busy()) {
            double spent = double(SDL_GetPerformanceCounter() - last) / ticks;
            // A presented frame may already have waited for the display (vsync);
            // one that drew nothing must not spin.
            if (spent < frame) SDL_Delay(Uint32((frame - spent) * 1000.0));
            window_->PollEvents();
        } else {
            window_->WaitEvents(IdleWait());
        }
        if (window_->quitRequested()) break;
        Uint64 now = SDL_GetPerformanceCounter();
        RunElapsed(double(now - last) / ticks);
        last = now;
    }
    return 0;
}

bool Game::Busy() const {
    return scene_->WantsNextFrame() || engine::Input::PointerHeld() || engine::Input::PendingCount() > 0;
}

bool Game::StepWindowed(double now) {
    if (!window_) return false;
    if (!lastStep_) lastStep_ = now - 1.0 / 60.0;
    window_->PollEvents();
    if (window_->quitRequested() || application_.QuitRequested()) return false;
    double elapsed = now - *lastStep_;
    // Asleep: the caller comes back at the next display frame anyway.
    if (!Busy() && !window_->RedrawRequested() && elapsed < IdleWait()) return true;
    RunElapsed(elapsed);
    lastStep_ = now;
    return true;
}

void Game::RunElapsed(double seconds) {
    // The frame loop takes at most kMaxFrameTime a frame. An idle sleep is
    // longer: it is run as several frames so that the clock label, the
    // timed waits and the delayed messages keep to real time. Longer gaps
    // (the machine was suspended) are not made up.
    constexpr double kCatchUp = 1.0;
    seconds = std::min(seconds, kCatchUp);
    int frames = std::max(1, int(std::ceil(seconds / engine::Time::kMaxFrameTime - 1e-9)));
    // Only the last of them is drawn: the others would never be seen.
    for (int i = 0; i < frames; ++i) {
        skipDraw_ = i + 1 < frames;
        loop_->RunFrame(seconds / frames);
    }
    skipDraw_ = false;
}

}  // namespace klondike
