#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/HouseAdPanel.h"
#include "platform/Component.h"
#include "platform/GroupFader.h"
#include "platform/Node.h"
#include "promo/Catalogue.h"

namespace klondike {

// The more-games panel (on the exit pop-up): fetches the catalogue of the
// maker's other apps in the background from the start of the game, keeps it
// in "App_Data.bin" for runs without a network, and builds one entry per app.
class MoreGames : public engine::Component {
public:
    engine::Node* content = nullptr;
    std::function<std::unique_ptr<engine::Node>()> appPrefab;
    engine::Node* spinner = nullptr;
    // The built-in catalogue endpoint up to and including "?id=": none. This
    // build knows no catalogue service, so only KLONDIKE_CATALOGUE_URL names
    // one; without it nothing is requested. And the document of each platform.
    static constexpr const char* API = "";
    static constexpr const char* ANDROID_ID = "klondike-android";
    static constexpr const char* IOS_ID = "klondike-ios";
    std::string url;
    static constexpr const char* appName = Catalogue::kAppName;
    static constexpr const char* packageName = Catalogue::kPackageName;
    static constexpr const char* imageUrl = Catalogue::kImage;
    nlohmann::ordered_json appData;
    // The catalogue is on this device: stored and to be used, or fetched and
    // built in this run. Survives a new scene.
    static inline bool isLoaded = false;
    bool isRequested = false;
    bool isVisible = false;

    // The close button: hides the panel.
    void close();
    // The quit button: ends the game.
    void Exit();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // API, or the endpoint in KLONDIKE_CATALOGUE_URL (an http(s) address)
    // followed by "?id=" ("&id=" when it has a query already); empty when no
    // catalogue service is configured.
    static std::string Api();
    // A catalogue service is configured and the network is up: without
    // either the game behaves as offline (no request, the stored list).
    static bool CanFetch();
    // The apps of the built entries of the current scene, for the house adverts.
    static std::vector<engine::AdCreative> HouseAdCreatives();

    static constexpr const char* kNoServiceLine = "More games: no catalogue service is configured";
    static constexpr const char* kUrlVariable = "KLONDIKE_CATALOGUE_URL";
    static constexpr const char* kStoreFile = "App_Data";
    // Cut where the response is logged: it may be megabytes.
    static constexpr size_t kMaxLoggedBytes = 4000;

    static constexpr const char* kRequestingLine = "Requesting data";
    static constexpr const char* kNoInternetLine = "No Internet Available";
    static constexpr const char* kSettingUpLine = "Setting Up More Games";
    static constexpr const char* kNotObjectLine = "More games: the response is not a JSON object";
    static constexpr const char* kBadListLine = "More games: the list of apps cannot be built";
    static constexpr const char* kNoStoredListLine = "More games: there is no stored list";
    static constexpr const char* kCutListLine = "More games: the list was cut to 100 entries";
    static constexpr const char* kBadUrlLine = "Ignoring KLONDIKE_CATALOGUE_URL: not an http(s) link";
    static constexpr const char* kNoTemplateLine = "More games: the entry template has no AppData";

private:
    bool reportedOffline_ = false;  // the offline line was written for this stretch
    float retryAt_ = 0.0f;          // unscaled time before which a failed request is not repeated
    static constexpr float kRetryDelay = 10.0f;
    void Show(bool state);
    engine::Routine GetData(std::string address);
    engine::Routine SetupMoreGames();
    void MakeEntry(int position, const Catalogue::Entry& entry);
};

}  // namespace klondike
