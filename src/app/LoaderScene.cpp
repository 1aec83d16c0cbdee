/*
 * Puts together the loading screen: a coloured backdrop, a status line, a progress bar and a Retry
 * button. The tree is built detached, then WebGLLoader is added and given the start files and the
 * nodes it drives, and only then does the root join the scene. From that point the loader runs the
 * screen, and the Retry button only calls back into it.
 */
#include "app/LoaderScene.h"

#include <memory>

#include "app/UiPlacement.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Weak.h"
#include "promo/WebGLLoader.h"

namespace klondike {

namespace {
using namespace ui;
// The page's own colour (#0e6b34): its loader hands over to this one without a flash.
constexpr glm::vec4 kTable{0.055f, 0.42f, 0.204f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kTrack{0, 0, 0, 0.35f};
constexpr glm::vec4 kFill{0.96f, 0.83f, 0.37f, 1};
constexpr glm::vec2 kBarSize{640, 28};

engine::Text* Label(engine::Node* n, const std::string& text, int size, glm::vec4 color) {
    auto* label = n->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    return label;
}
}  // namespace

engine::Node* LoaderScene::Build(engine::Scene& scene, std::vector<std::string> startFiles) {
    auto root = std::make_unique<engine::Node>("Loader");
    root->AddComponent<engine::Canvas>();
    engine::Node* backdrop = root->CreateChild("Background");
    backdrop->StretchToParent();
    AddImage(backdrop, nullptr, kTable, false);

    engine::Node* label = root->CreateChild("LoadingText");
    Place(label, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 120}, {-120, 200});
    engine::Text* status = Label(label, WebGLLoader::kLoadingText, 56, kWhite);

    engine::Node* track = root->CreateChild("ProgressBar");
    Centre(track, kBarSize);
    AddImage(track, nullptr, kTrack, false);
    engine::Node* fill = track->CreateChild("ProgressFill");
    // Pinned to the track's left edge at full height with no width. The pivot at x = 0 lets it
    // grow to the right only.
    Place(fill, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    AddImage(fill, nullptr, kFill, false);

    // Shown after a failed download, below the message.
    engine::Node* failure = root->CreateChild("LoadFailed");
    Centre(failure, {380, 120}, {0, -140});
    engine::Node* retry = failure->CreateChild("RetryBtn");
    Stretch(retry);
    AddImage(retry, nullptr, kFill, true);
    Label(retry->CreateChild("Label"), "Retry", 48, {0.13f, 0.13f, 0.13f, 1})->node()->StretchToParent();
    auto* button = retry->AddComponent<engine::Button>();

    // Last: it may ask for the game scene as it wakes, with the screen in place.
    auto* loader = root->AddComponent<WebGLLoader>();
    // All fields are filled while the tree is still detached, so the loader has them when it
    // wakes.
    loader->startFiles = std::move(startFiles);
    loader->progressFill = fill;
    loader->statusText = status;
    loader->failure = failure;
    // The weak handle gives null once the loader is gone, and a late press then does nothing.
    button->AddListener([self = engine::Weak<WebGLLoader>(loader)] {
        if (WebGLLoader* l = self.Get()) l->Retry();
    });
    // The scene takes ownership and root is empty afterwards, so the returned pointer is the one
    // to use.
    engine::Node* added = scene.AddRoot(std::move(root));
    return added;
}

}  // namespace klondike
