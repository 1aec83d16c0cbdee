#include "app/GameSceneAssets.h"

#include <charconv>
#include <set>
#include <string_view>

#include "platform/AssetFiles.h"
#include "platform/Base64.h"
#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprites.h"
#include "platform/Texture.h"
#include "themes/UserPrefs.h"

namespace klondike {

namespace {
constexpr const char* kIconNames[] = {"undo", "hint", "newgame", "replay", "options", "shop", "exit", "sound",
                                      "close", "arrow_up", "arrow_down", "stock_reset", "coin", "star",
                                      "particle", "spinner"};
constexpr int kBacks = 5;
constexpr float kPanelCorner = 24;
constexpr float kButtonCorner = 16;

std::string BackgroundName(int index) { return "BG/BG (" + std::to_string(index + 1) + ")"; }
std::string FaceAtlasName(int set) { return CardSpriteHolder::FaceAtlasFile(set); }
std::string BackName(int back) { return "backs/back" + std::to_string(back + 1) + ".png"; }
}  // namespace

GameSceneAssets GameSceneAssets::Load(const std::string& folder) {
    engine::Resources::SetAssetFolder(folder);
    GameSceneAssets assets;
    // A set held back for later has no sprites until it arrives (CardSpriteHolder::EnsureFaceSet);
    // a missing one is tried, and logged, as before.
    const auto& files = engine::AssetFiles::Current();
    for (int set = 0; set < kFaceSets; ++set)
        if (files.Present(FaceAtlasName(set)) || !files.Known(FaceAtlasName(set)))
            assets.faceSets[set] = engine::Sprites::LoadGrid(FaceAtlasName(set), kAtlasColumns, kAtlasRows);
    for (int back = 0; back < kBacks; ++back)
        if (auto sprite = engine::Sprites::Load(BackName(back)))
            assets.backs.push_back(sprite);
    // Rounded squares drawn for nine-slicing: the corners keep their size.
    assets.panel = engine::Sprites::Load("ui/panel.png");
    if (assets.panel) assets.panel->border = glm::vec4(kPanelCorner);
    assets.button = engine::Sprites::Load("ui/button.png");
    if (assets.button) assets.button->border = glm::vec4(kButtonCorner);
    assets.slot = engine::Sprites::Load("ui/slot.png");
    assets.vignette = engine::Sprites::Load("BG/vignette.png");
    for (const char* name : kIconNames)
        if (auto sprite = engine::Sprites::Load(std::string("icons/") + name + ".png")) assets.icons_[name] = sprite;
    return assets;
}

std::vector<std::string> GameSceneAssets::StartFiles() {
    int face = UserPrefs::CardFace();
    if (face < 0 || face >= kFaceSets) face = 0;  // an unknown set shows the first one
    return {FaceAtlasName(face), BackgroundName(UserPrefs::Background()) + ".txt"};
}

std::string GameSceneAssets::FacePreviewFile(int set) { return "faces/preview" + std::to_string(set + 1) + ".png"; }

void GameSceneAssets::PrepareFaces(int set, glm::ivec2 cell) {
    // An unknown set shows the first one (CardSpriteHolder).
    if (set < 0 || set >= kFaceSets) set = 0;
    engine::Sprites::PrefetchGrid(FaceAtlasName(set), kAtlasColumns, kAtlasRows, cell);
}

void GameSceneAssets::PrepareBack(int back, glm::ivec2 cell) {
    // An unknown back shows the first one (CardSpriteHolder).
    if (back < 0 || back >= kBacks) back = 0;
    engine::Sprites::PrefetchGrid(BackName(back), 1, 1, cell);
}

std::shared_ptr<engine::Sprite> GameSceneAssets::Icon(const std::string& name) const {
    auto it = icons_.find(name);
    return it == icons_.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> GameSceneAssets::LoadBackground(int index) {
    // The theme manager shows the same background at its start: decoded once.
    auto texture = engine::Sprites::DecodedTexture(BackgroundName(index),
                                                   [index] { return DecodeBackground(index, /*logFailure=*/true); });
    if (!texture) engine::Log::Warning(kBadBackgroundLine);
    return texture ? engine::Sprite::Whole(texture) : nullptr;
}

void GameSceneAssets::PrepareBackground(int index) {
    engine::Sprites::DecodeAhead(BackgroundName(index), [index] { return DecodeBackground(index, /*logFailure=*/false); });
}

// Without logging it is safe on a worker thread: it only reads and decodes.
std::optional<engine::ImageData> GameSceneAssets::DecodeBackground(int index, bool logFailure) {
    auto text = engine::Resources::LoadText(BackgroundName(index));
    auto bytes = text ? engine::Base64::Decode(*text) : std::nullopt;
    if (!bytes) return std::nullopt;
    if (logFailure) return engine::Images::Decode(*bytes);
    std::string error;
    return engine::Images::TryDecode(*bytes, error);
}

std::vector<int> GameSceneAssets::BackgroundIndexes() {
    // The folder is listed rather than probed from 1 upwards: probing stops
    // at the first gap and hides every background after it.
    constexpr std::string_view kPrefix = "BG (", kSuffix = ").txt";
    constexpr int kMaxNumber = 10000;
    std::set<int> numbers;
    // Those held back for later count: they are fetched when chosen.
    for (const std::string& name : engine::AssetFiles::Current().List("BG")) {
        if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
            continue;
        std::string_view digits(name.data() + kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        int n = 0;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (err == std::errc() && end == digits.data() + digits.size() && n >= 1 && n <= kMaxNumber &&
            std::to_string(n) == digits)
            numbers.insert(n);
    }
    std::vector<int> indexes;
    int expected = 1;
    for (int n : numbers) {
        for (; expected < n; ++expected) engine::Log::Warning(kMissingBackgroundPrefix + BackgroundName(expected - 1));
        indexes.push_back(n - 1);
        expected = n + 1;
    }
    return indexes;
}

}  // namespace klondike
