/*
 * Counts the start files already present, fetches the others and loads the game scene when none is
 * outstanding. Awake and Retry both go through FetchMissing, which restarts the counts. The
 * answers come back to OnFetched, and the last one decides between the hand-over and the failure
 * message. Update turns the same counts into the bar and the percentage.
 */
#include "promo/WebGLLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/AssetFiles.h"
#include "platform/Log.h"
#include "platform/Weak.h"

namespace klondike {

void WebGLLoader::Awake() {
    ShowFailure(false);
    FetchMissing();
}

void WebGLLoader::FetchMissing() {
    auto& files = engine::AssetFiles::Current();
    failed_ = false;
    done_ = 0;
    waiting_ = 0;
    for (const std::string& file : startFiles) {
        if (files.Present(file)) {
            ++done_;
            continue;
        }
        ++waiting_;
        // The weak reference drops an answer that comes after the loader is gone.
        files.Fetch(file, [self = engine::Weak<WebGLLoader>(this)](bool ok) {
            if (WebGLLoader* loader = self.Get()) loader->OnFetched(ok);
        });
    }
    // Everything there (the desktop): the game scene is asked for at once.
    if (waiting_ == 0 && !handedOver_) {
        handedOver_ = true;
        engine::Application::Current().LoadSceneAsync(kGameSceneIndex);
    }
}

void WebGLLoader::OnFetched(bool ok) {
    --waiting_;
    if (ok)
        ++done_;
    else
        failed_ = true;
    // A failure is shown only after the last answer, so Retry cannot start over fetches still
    // running.
    if (waiting_ > 0) return;
    if (failed_) {
        engine::Log::Warning(kFailedLine);
        ShowFailure(true);
        return;
    }
    handedOver_ = true;
    engine::Application::Current().LoadSceneAsync(kGameSceneIndex);
}

void WebGLLoader::Retry() {
    if (waiting_ > 0 || handedOver_) return;
    ShowFailure(false);
    FetchMissing();
}

float WebGLLoader::Progress() const {
    if (startFiles.empty()) return 1.0f;
    // The fetches under way are this loader's (nothing else runs before the
    // table): never counted past the files it waits for.
    float running = std::min(float(engine::AssetFiles::Current().progress().share), float(waiting_));
    // With 4 files, 2 of them in and half a file fetched, (2 + 0.5) / 4 gives 0.625, shown as 63
    // %.
    return std::clamp((float(done_) + running) / float(startFiles.size()), 0.0f, 1.0f);
}

void WebGLLoader::Update() {
    float share = Progress();
    if (progressFill) progressFill->SetAnchorMax({share, progressFill->anchorMax().y});
    // After a failed fetch the percentage is no longer written, or it would replace the failure
    // text on the next frame.
    if (statusText && !failed_)
        statusText->SetText(std::string(kLoadingText) + " " + std::to_string(int(std::lround(share * 100))) + " %");
}

void WebGLLoader::ShowFailure(bool failed) {
    if (failure) failure->SetActive(failed);
    if (statusText && failed) statusText->SetText(kFailedText);
}

}  // namespace klondike
