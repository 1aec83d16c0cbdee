#include "platform/Sprites.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

#include <SDL_image.h>

#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/RealTimeLoop.h"
#include "platform/Resources.h"

namespace engine {

namespace {
// Enough for a PNG's IHDR and for the segments a JPEG has before its frame
// header (metadata segments are at most 64 KiB each).
constexpr size_t kPngHeaderBytes = 24;
constexpr size_t kHeaderBytes = 1 << 20;

std::vector<uint8_t> ReadStart(const std::string& path, size_t bytes) {
    std::vector<uint8_t> head(bytes);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(in ? head.size() : size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// One job at a time: two full-size decodes at once (a resize overtaking the
// first frame's job) would hold both in memory. A job overtaken before it
// starts has nothing left to do.
std::optional<ImageData> DecodeShrunk(const std::string& path, int columns, int rows, glm::ivec2 cell,
                                      std::shared_ptr<std::atomic<bool>> overtaken) {
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    if (*overtaken) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto image = Images::TryDecode(bytes, error);
    bytes = {};
    if (!image || *overtaken) return std::nullopt;
    ImageData shrunk = Images::ShrinkCells(*image, columns, rows, cell.x, cell.y);
    // A loop asleep with nothing moving draws them now, not at its next reason to wake.
    RealTimeLoop::Wake();
    return shrunk;
}
}  // namespace

std::map<std::string, std::shared_ptr<Texture>>& Sprites::Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

std::map<std::string, glm::ivec2>& Sprites::Prepared() {
    static std::map<std::string, glm::ivec2> prepared;
    return prepared;
}

std::optional<glm::ivec2> Sprites::ImageSize(const std::string& path) {
    auto size = Images::HeaderSize(ReadStart(path, kPngHeaderBytes));
    if (!size) size = Images::HeaderSize(ReadStart(path, kHeaderBytes));
    if (!size) return std::nullopt;
    if (!Images::SizeAllowed(*size)) {
        Log::Warning(kTooLargeLine);
        Log::Info(path + ": " + std::to_string(size->width) + "x" + std::to_string(size->height));
        return std::nullopt;
    }
    return glm::ivec2(int(size->width), int(size->height));
}

std::shared_ptr<Texture> Sprites::LoadTexture(const std::string& relative) {
    // Keyed by the full path: the asset folder may change between runs of the tests.
    auto& cache = Cache();
    std::string path = Resources::Path(relative);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto size = ImageSize(path);
    if (!size) {
        Log::Warning(kUnreadableLine);
        Log::Info(path);
        return nullptr;
    }
    auto texture = Texture::FromFile(path, size->x, size->y);
    cache[path] = texture;
    return texture;
}

std::shared_ptr<Sprite> Sprites::Load(const std::string& relative, glm::vec2 pivot) {
    auto texture = LoadTexture(relative);
    return texture ? Sprite::Whole(texture, pivot) : nullptr;
}

std::shared_ptr<Sprite> Sprites::LoadCell(const std::string& relative, int columns, int rows, int index) {
    auto texture = LoadTexture(relative);
    if (!texture) return nullptr;
    if (columns <= 0 || rows <= 0 || index < 0 || index >= columns * rows) {
        Log::Warning(kBadCellLine);
        return nullptr;
    }
    float w = float(texture->width() / columns), h = float(texture->height() / rows);
    Rect region{float(index % columns) * w, float(index / columns) * h, w, h};
    return Sprite::Create(texture, region);
}

std::vector<std::shared_ptr<Sprite>> Sprites::LoadGrid(const std::string& relative, int columns, int rows) {
    std::vector<std::shared_ptr<Sprite>> cells;
    if (!LoadTexture(relative)) return cells;
    for (int i = 0; i < columns * rows; ++i)
        if (auto cell = LoadCell(relative, columns, rows, i)) cells.push_back(cell);
    return cells;
}

void Sprites::PrefetchGrid(const std::string& relative, int columns, int rows, glm::ivec2 cellSize) {
    auto texture = LoadTexture(relative);
    if (!texture || columns <= 0 || rows <= 0 || cellSize.x <= 0 || cellSize.y <= 0) return;
    // Asked again for the size it has or is making: nothing to do.
    auto [at, added] = Prepared().try_emplace(texture->path(), cellSize);
    if (!added && at->second == cellSize) return;
    at->second = cellSize;
    // A job overtaken by a newer one ends on its own time: waiting for it
    // here (as dropping its future would) would stall the window being resized.
    struct Job {
        std::future<std::optional<ImageData>> result;
        std::shared_ptr<std::atomic<bool>> overtaken;
    };
    static std::map<std::string, std::shared_ptr<std::atomic<bool>>> current;
    static std::vector<Job> overtaken;
    std::erase_if(overtaken, [](Job& job) { return job.result.wait_for(std::chrono::seconds(0)) != std::future_status::timeout; });
    auto flag = std::make_shared<std::atomic<bool>>(false);
    auto before = texture->SetPending(
        std::async(DecodeLaunch(), DecodeShrunk, texture->path(), columns, rows, cellSize, flag));
    auto& latest = current[texture->path()];
    if (before.valid() && latest) {
        *latest = true;
        overtaken.push_back({std::move(before), latest});
    }
    latest = flag;
}

void Sprites::ReleaseUnused() {
    std::erase_if(Cache(), [](const auto& item) { return item.second.use_count() == 1; });
    std::erase_if(Prepared(), [](const auto& item) { return !Cache().contains(item.first); });
}

void Sprites::Clear() {
    Cache().clear();
    Prepared().clear();
}

}  // namespace engine
