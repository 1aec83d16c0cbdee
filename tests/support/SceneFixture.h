#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"

// A scene on a manual clock at 60 frames a second, with one active root.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        engine::Time::Reset();
        engine::Log::Clear();
        root = scene.AddRoot(std::make_unique<engine::Node>("Root"));
    }
    ~SceneFixture() override { engine::Time::Reset(); }

    // Tears the tree down while the test's own members (journals and the
    // like that components point at) are still alive.
    void TearDown() override {
        for (auto& r : scene.roots()) scene.Destroy(r.get());
        scene.FlushDestroyed();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }

    engine::Scene scene;
    engine::ManualClock clock{1.0 / 60.0};
    engine::FrameLoop loop{scene, clock};
    engine::Node* root = nullptr;
};
