#include "promo/MoreGames.h"

#include <cstdlib>
#include <optional>

#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "promo/AppData.h"
#include "promo/JsonText.h"
#include "promo/StorageHandler.h"
#include "promo/StoreLinks.h"

namespace klondike {

namespace {
#if defined(__APPLE__)
constexpr const char* kPlatformId = MoreGames::IOS_ID;
#else
constexpr const char* kPlatformId = MoreGames::ANDROID_ID;
#endif
// A fresh list is built five entries a frame.
constexpr int kEntriesPerFrame = 5;
}  // namespace

namespace {
// The configured endpoint, or nullptr (nothing set, or not a web link).
const char* ConfiguredEndpoint() {
    const char* endpoint = std::getenv(MoreGames::kUrlVariable);
    if (!endpoint || !*endpoint || !StoreLinks::IsWebLink(endpoint)) return nullptr;
    return endpoint;
}
}  // namespace

std::string MoreGames::Api() {
    const char* endpoint = ConfiguredEndpoint();
    if (!endpoint) {
        const char* given = std::getenv(kUrlVariable);
        if (given && *given) engine::Log::Warning(kBadUrlLine);
        return API;
    }
    std::string address = endpoint;
    return address + (address.find('?') == std::string::npos ? "?id=" : "&id=");
}

bool MoreGames::CanFetch() {
    return (ConfiguredEndpoint() || *API) && engine::Network::Current().IsReachable();
}

void MoreGames::Awake() {
    std::string api = Api();
    url = api.empty() ? std::string() : api + kPlatformId;
    if (url.empty()) engine::Log::Info(kNoServiceLine);
}

void MoreGames::Start() {
    if (spinner) spinner->SetActive(false);
}

// Checked every fixed step (50 times a second), so each line is written when
// its state begins, not on every step: a log line per step would bury
// everything else the game writes.
void MoreGames::FixedUpdate() {
    if (!isLoaded && !isRequested) {
        // A failed request is asked again after a pause, not on the very next
        // step: a server that answers with an error at once would otherwise
        // get fifty requests a second.
        if (engine::Time::unscaledTime < retryAt_) return;
        // No service to ask is the offline case too: nothing is sent.
        if (url.empty() || !engine::Network::Current().IsReachable()) {
            if (!reportedOffline_) engine::Log::Info(kNoInternetLine);
            reportedOffline_ = true;
            return;
        }
        reportedOffline_ = false;
        engine::Log::Info(kRequestingLine);
        isRequested = true;
        if (spinner) spinner->SetActive(true);
        StartRoutine(GetData(url));
    } else if (isLoaded && !isVisible) {
        StartRoutine(SetupMoreGames());
    }
}

engine::Routine MoreGames::GetData(std::string address) {
    // The answer lands in shared state, so it may arrive after this panel has gone.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    engine::Http::Current().Get(address, false, [result](const engine::HttpResult& r) { *result = r; });
    // A named awaiter around a lambda that owns nothing: g++ 12 destroys the
    // temporaries of a co_await operand twice, which a captured shared_ptr
    // does not survive. The frame's own `result` keeps the state alive.
    auto arrived = engine::Until([state = result.get()] { return state->has_value(); });
    co_await arrived;
    // The spinner goes once the answer is in.
    if (spinner) spinner->SetActive(false);
    const engine::HttpResult& answer = **result;
    // Asked again once the retry pause is over.
    if (answer.isNetworkError || answer.isHttpError) {
        isRequested = false;
        retryAt_ = engine::Time::unscaledTime + kRetryDelay;
        engine::Log::Warning("Error: " + answer.error);
        co_return;
    }
    // Anything else that is not a catalogue ends the matter for this run.
    auto parsed = JsonText::Parse(answer.text);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Warning(kNotObjectLine);
        co_return;
    }
    appData = std::move(*parsed);
    std::string shown = JsonText::Dump(appData);
    engine::Log::Info(shown.size() > kMaxLoggedBytes ? shown.substr(0, kMaxLoggedBytes) : shown);
    // The list may have been built from the stored file meanwhile (the
    // network went while this request ran): one list is enough.
    if (!isVisible) StartRoutine(SetupMoreGames());
}

engine::Routine MoreGames::SetupMoreGames() {
    engine::Log::Info(kSettingUpLine);
    isVisible = true;
    // From the stored list: all entries at once.
    if (isLoaded) {
        auto stored = StorageUtilities::StorageHandler::LoadData(kStoreFile);
        if (!stored) {
            engine::Log::Warning(kNoStoredListLine);
            co_return;
        }
        auto entries = Catalogue::Entries(*stored);
        if (!entries) {
            engine::Log::Warning(kBadListLine);
            co_return;
        }
        for (size_t i = 0; i < entries->size(); ++i) MakeEntry(int(i), (*entries)[i]);
        co_return;
    }
    // A fresh response: checked whole before anything is stored or shown.
    const nlohmann::ordered_json* list =
        appData.contains(Catalogue::kSheet) ? &appData[Catalogue::kSheet] : nullptr;
    auto entries = list ? Catalogue::Entries(*list) : std::nullopt;
    if (!entries) {
        engine::Log::Warning(kBadListLine);
        co_return;
    }
    if (list->size() > Catalogue::kMaxEntries) engine::Log::Warning(kCutListLine);
    StorageUtilities::StorageHandler::SaveData(Catalogue::Capped(*list), kStoreFile);
    for (size_t i = 0; i < entries->size(); ++i) {
        MakeEntry(int(i), (*entries)[i]);
        if (i % kEntriesPerFrame == kEntriesPerFrame - 1) co_await engine::NextFrame();
    }
    // Later openings build from the stored list.
    isLoaded = true;
}

void MoreGames::MakeEntry(int position, const Catalogue::Entry& entry) {
    if (!appPrefab || !content || !scene()) return;
    engine::Node* made = scene()->Instantiate(appPrefab(), content);
    auto* app = made ? made->GetComponent<AppData>() : nullptr;
    if (!app) {
        engine::Log::Error(kNoTemplateLine);
        return;
    }
    app->SetupApp(position, entry.name, entry.package, entry.image);
}

void MoreGames::close() { Show(false); }

void MoreGames::Exit() { engine::Application::Current().RequestQuit(); }

void MoreGames::Show(bool state) {
    auto* fader = node()->GetComponent<engine::GroupFader>();
    if (!fader) return;
    fader->SetAlpha(state ? 1.0f : 0.0f);
    fader->interactable = state;
    fader->blocksRaycasts = state;
}

std::vector<engine::AdCreative> MoreGames::HouseAdCreatives() {
    std::vector<engine::AdCreative> creatives;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return creatives;
    for (AppData* app : scene->FindObjectsOfType<AppData>())
        if (auto creative = app->AsCreative()) creatives.push_back(std::move(*creative));
    return creatives;
}

}  // namespace klondike
