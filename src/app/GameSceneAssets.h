#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cards/CardSpriteHolder.h"
#include "platform/ImageData.h"
#include "platform/Sprite.h"

namespace klondike {

// The pictures the game scene is built from: the seven face sets, the backs,
// the table backgrounds, the control icons and the plain UI shapes. Loading
// only reads the files' sizes; the renderer loads the pixels on first use.
class GameSceneAssets {
public:
    static constexpr int kFaceSets = 7;
    static constexpr int kAtlasColumns = CardSpriteHolder::kAtlasColumns;
    static constexpr int kAtlasRows = CardSpriteHolder::kAtlasRows;

    // Everything under the asset folder (which becomes Resources' folder).
    // A missing file logs a line and leaves its sprite empty: the scene still
    // builds and shows plain colours in its place.
    static GameSceneAssets Load(const std::string& folder);

    std::array<std::vector<std::shared_ptr<engine::Sprite>>, kFaceSets> faceSets;
    std::vector<std::shared_ptr<engine::Sprite>> backs;
    std::shared_ptr<engine::Sprite> panel, button, slot;
    std::shared_ptr<engine::Sprite> vignette;  // darkens the table's edges over the background

    // Has face set `set` (0-based) made for cards drawn cell pixels large,
    // away from the drawing thread (see Sprites::PrefetchGrid).
    static void PrepareFaces(int set, glm::ivec2 cell);
    // The same for card back `back` (0-based): scaled by the same filter, so
    // its fine pattern neither shimmers nor depends on the platform's blitter.
    static void PrepareBack(int back, glm::ivec2 cell);

    // The asset files a first deal cannot do without that may be held back
    // (fetched after the start): the chosen face set's atlas and the chosen
    // background. The stored choices are read from the current preferences.
    static std::vector<std::string> StartFiles();
    // The small picture the shop shows for face set `set` (0-based).
    static std::string FacePreviewFile(int set);

    // An icon by its file name without extension ("undo", "hint" …); null when absent.
    std::shared_ptr<engine::Sprite> Icon(const std::string& name) const;
    // Background n (0-based) decoded from its Base64 text resource "BG/BG (n+1)";
    // null (and a log line) when it is missing or does not decode.
    static std::shared_ptr<engine::Sprite> LoadBackground(int index);
    // Starts decoding background n on a worker thread, for a LoadBackground(n)
    // soon after (the scene's first build, while the window opens meanwhile).
    static void PrepareBackground(int index);
    // The indexes n-1 of the "BG/BG (n)" resources present, in order. A gap
    // (a missing one below the highest) is skipped with one log line each.
    static std::vector<int> BackgroundIndexes();

    static constexpr const char* kMissingBackgroundPrefix = "Background resource is missing: ";
    static constexpr const char* kBadBackgroundLine = "Background resource could not be decoded";

private:
    static std::optional<engine::ImageData> DecodeBackground(int index, bool logFailure);

    std::map<std::string, std::shared_ptr<engine::Sprite>> icons_;
};

}  // namespace klondike
