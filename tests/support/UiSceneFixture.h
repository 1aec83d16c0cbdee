#pragma once
#include <memory>
#include <string>

#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/LayoutGroup.h"
#include "platform/Screen.h"
#include "platform/SimulatedPointer.h"
#include "support/SceneFixture.h"

// SceneFixture plus what the user-interface layer needs: the layout phase,
// an installed event system, a simulated pointer and a 1080x1920 screen.
class UiSceneFixture : public SceneFixture {
protected:
    UiSceneFixture() : events(scene) {
        engine::Input::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::LayoutGroup::Install(loop);
        events.Install(loop);
        engine::EventSystem::SetCurrent(&events);
    }
    ~UiSceneFixture() override {
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
    }

    // A node under parent with an Image filling a size-by-size rectangle centred at a scene position.
    engine::Node* AddBox(engine::Node* parent, const std::string& name, glm::vec2 size, glm::vec2 center) {
        engine::Node* n = parent->CreateChild(name);
        n->SetSizeDelta(size);
        n->AddComponent<engine::Image>();
        n->SetPosition({center, 0});
        return n;
    }

    engine::EventSystem events;
    engine::SimulatedPointer pointer;
};
