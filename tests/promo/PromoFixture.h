#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/Ads.h"
#include "ads/HeadlessAds.h"
#include "platform/Application.h"
#include "platform/CurlHttp.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Images.h"
#include "platform/MemoryPrefs.h"
#include "platform/Network.h"
#include "promo/AdManager.h"
#include "promo/MoreGames.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/UiSceneFixture.h"

// A network that is up or down as the test says, whatever this machine's interfaces are.
class SwitchedNetwork : public engine::Network {
public:
    bool reachable = true;
    bool IsReachable() const override { return reachable; }
};

// The promotion's world: a scene on the manual clock whose frames poll the
// real HTTP client and the advertising network as the main loop does, a
// fresh data folder, preferences in memory, links recorded rather than
// opened, and a loopback server that the catalogue address points at.
class PromoFixture : public UiSceneFixture {
protected:
    PromoFixture() {
        ::setenv("NO_PROXY", "*", 1);
        ::setenv("no_proxy", "*", 1);
        ::setenv(klondike::MoreGames::kUrlVariable, server.Url("/apps").c_str(), 1);
        files = std::make_unique<engine::Files>(dataDir);
        engine::Files::SetCurrent(files.get());
        engine::Prefs::SetCurrent(&prefs);
        engine::Network::SetCurrent(&network);
        app.SetRecordOnly(true);
        engine::Application::SetCurrent(&app);
        engine::Http::SetCurrent(&http);
        engine::Ads::SetCurrent(&ads);
        loop.AddInputHook([this] {
            http.Poll();
            engine::Ads::Current().Poll();
        });
        klondike::MoreGames::isLoaded = false;
        klondike::AdManager::isClicked = false;
        engine::Log::SetEcho(false);
    }
    ~PromoFixture() override {
        engine::Log::SetEcho(true);
        klondike::MoreGames::isLoaded = false;
        klondike::AdManager::isClicked = false;
        ::unsetenv(klondike::MoreGames::kUrlVariable);
        engine::Ads::SetCurrent(nullptr);
        engine::Http::SetCurrent(nullptr);
        engine::Application::SetCurrent(nullptr);
        engine::Network::SetCurrent(nullptr);
        engine::Prefs::SetCurrent(nullptr);
        engine::Files::SetCurrent(nullptr);
        files.reset();
    }

    // Frames until done() holds; false after a generous wall-clock limit (a
    // guard against hanging on the server, not a measure of speed).
    bool StepUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames covering this many seconds of game time.
    void StepSeconds(float seconds) { Step(int(seconds * 60.0f + 0.5f)); }

    std::filesystem::path DataPath(const std::string& name) const { return std::filesystem::path(dataDir) / name; }

    static engine::ImageData Icon() {
        return engine::ImageData{3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                        9, 8, 7, 255, 40, 50, 60, 128, 1, 2, 3, 0}};
    }
    static std::string PngOf(const engine::ImageData& image) {
        auto png = engine::Images::EncodePng(image);
        return png ? std::string(png->begin(), png->end()) : std::string();
    }

    LoopbackServer server;
    TempFolder dataFolder{"klondike-promo"};
    std::string dataDir = dataFolder.path().string();
    std::unique_ptr<engine::Files> files;
    engine::MemoryPrefs prefs;
    SwitchedNetwork network;
    engine::Application app;
    engine::CurlHttp http;
    engine::HeadlessAds ads;
};
