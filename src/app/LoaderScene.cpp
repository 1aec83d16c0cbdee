#include "app/LoaderScene.h"

#include <memory>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "promo/WebGLLoader.h"

namespace klondike {

engine::Node* LoaderScene::Build(engine::Scene& scene) {
    auto root = std::make_unique<engine::Node>("Loader");
    root->AddComponent<engine::Canvas>();
    engine::Node* backdrop = root->CreateChild("Background");
    backdrop->StretchToParent();
    auto* background = backdrop->AddComponent<engine::Image>();
    background->color = {0.06f, 0.36f, 0.20f, 1};
    background->raycastTarget = false;

    engine::Node* label = root->CreateChild("LoadingText");
    label->SetAnchors({0, 0.5f}, {1, 0.5f});
    label->SetSizeDelta({0, 120});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Loading...");
    text->fontSize = 64;
    text->color = {1, 1, 1, 1};

    // Last: it asks for the game scene when it wakes, with the screen in place.
    root->AddComponent<WebGLLoader>();
    return scene.AddRoot(std::move(root));
}

}  // namespace klondike
