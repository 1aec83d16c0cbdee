#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace engine {

// Sprites of the asset files, for game code that holds no renderer: it only
// learns each picture's size (from the PNG header) and makes file textures;
// whichever renderer draws them first loads the pixels.
class Sprites {
public:
    // The texture of an asset file (path under Resources::AssetFolder()), the
    // same object on every call until released; null and a log line when the
    // file cannot be read.
    static std::shared_ptr<Texture> LoadTexture(const std::string& relative);
    // The whole file as one sprite.
    static std::shared_ptr<Sprite> Load(const std::string& relative, glm::vec2 pivot = {0.5f, 0.5f});
    // Cell index of an atlas of columns × rows equal cells, counted left to
    // right from the top row; null when the file or the index is bad.
    static std::shared_ptr<Sprite> LoadCell(const std::string& relative, int columns, int rows, int index);
    // Every cell of such an atlas, in that order; empty when the file is bad.
    static std::vector<std::shared_ptr<Sprite>> LoadGrid(const std::string& relative, int columns, int rows);

    // Starts making the atlas's pixels at cells of cellSize pixels (read,
    // decoded and scaled down on a worker thread): the renderer draws those in
    // place of the file's full pixels, waiting for them only when it needs the
    // atlas before they are ready. For art drawn smaller than its file: the
    // full-size decode is never kept, and never made on the drawing thread.
    // An atlas may have reduced copies beside it, "name_div2.png" and
    // "name_div4.png" (each cell shrunk by that factor): the smallest whose
    // cells still cover cellSize is the one decoded, a sixteenth of the work
    // for cards drawn at a quarter of the file's size.
    static void PrefetchGrid(const std::string& relative, int columns, int rows, glm::ivec2 cellSize);
    static constexpr int kReductions[] = {2, 4};
    // The reduced copy's path for a file's path: "faces/set1.png", 2 -> "faces/set1_div2.png".
    static std::string ReducedCopyPath(const std::string& path, int factor);

    // The texture of pixels decoded in memory under that name (a picture kept
    // as something other than a plain image file, as Base64 text): the same
    // object while anyone holds it, so a picture shown by two owners at once
    // is decoded and kept once. decode runs only when there is none; null
    // when it gives nothing.
    static std::shared_ptr<Texture> DecodedTexture(const std::string& name,
                                                   const std::function<std::optional<ImageData>()>& decode);
    // Starts decode for DecodedTexture(name) on a worker thread now (while
    // the window opens, say): DecodedTexture takes its result, waiting for it
    // if need be, in place of decoding then; when it gave nothing, its own
    // decode runs after all (and may log why). This decode must be safe on
    // another thread: it may not log. Asked again for a name under way or
    // kept, nothing is done; a result nobody took is dropped by ReleaseUnused.
    static void DecodeAhead(const std::string& name, std::function<std::optional<ImageData>()> decode);

    // Width and height of a PNG or JPEG file from its header alone; nullopt
    // for other files and for sizes Images refuses to decode (more than
    // Images::kMaxPixels), which are logged: the renderer would decode
    // whatever size the file claims.
    static std::optional<glm::ivec2> ImageSize(const std::string& path);

    // How prepared pixels are made: on a worker thread (SpritesLaunch.cpp),
    // or, where a page has no threads to start (SpritesLaunchWeb.cpp),
    // deferred until the renderer takes them.
    static std::launch DecodeLaunch();

    // Forgets textures nobody else holds any more.
    static void ReleaseUnused();
    // Forgets every texture (sprites already handed out keep theirs).
    static void Clear();

    static constexpr const char* kUnreadableLine = "Sprites: could not read an image file";
    static constexpr const char* kTooLargeLine = "Sprites: an image file is too large to load";
    static constexpr const char* kBadCellLine = "Sprites: asked for a cell outside the atlas";

private:
    static std::map<std::string, std::shared_ptr<Texture>>& Cache();
    // The cell size each atlas was last asked to be prepared at, by path.
    static std::map<std::string, glm::ivec2>& Prepared();
    // The textures DecodedTexture made, by name under the asset folder.
    static std::map<std::string, std::weak_ptr<Texture>>& Decoded();
    // The decodes DecodeAhead started, by the same key, until taken.
    static std::map<std::string, std::future<std::optional<ImageData>>>& DecodingAhead();
};

}  // namespace engine
