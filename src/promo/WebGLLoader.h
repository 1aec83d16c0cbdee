#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace klondike {

// The loader scene's one component: hands over to the game scene once the
// files the table cannot start without are in (on the desktop at once; a web
// page fetches them), showing how far the download is, and on a failure a
// message with a retry.
class WebGLLoader : public engine::Component {
public:
    static constexpr int kGameSceneIndex = 1;

    // Set before it wakes (LoaderScene): the files to have before the hand-over
    // (asset paths), and the parts of the screen it drives.
    std::vector<std::string> startFiles;
    engine::Node* progressFill = nullptr;  // its right anchor follows the share downloaded
    engine::Text* statusText = nullptr;
    engine::Node* failure = nullptr;       // the message and the retry button

    // Starts loading the game scene in the background.
    void Awake() override;
    void Update() override;
    // Fetches the files that are still missing again (the retry button).
    void Retry();

    // The share of the start files in, from 0 to 1.
    float Progress() const;

    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kFailedText = "The cards could not be downloaded. Check the connection and retry.";
    static constexpr const char* kFailedLine = "WebGLLoader: a start file could not be fetched";

private:
    void FetchMissing();
    void OnFetched(bool ok);
    void ShowFailure(bool failed);

    int waiting_ = 0;
    int done_ = 0;
    bool failed_ = false;
    bool handedOver_ = false;
};

}  // namespace klondike
