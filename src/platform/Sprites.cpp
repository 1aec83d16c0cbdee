#include "platform/Sprites.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>

#include <SDL_image.h>

#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Memory.h"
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

// The pixels the decoding jobs may hold at once. Two full-size decodes of
// an atlas (a resize overtaking the first frame's job) would hold both in
// memory, so the second waits; a card back's small job runs beside a large
// one rather than behind it. A job larger than the whole budget runs alone.
class DecodeBudget {
public:
    static constexpr size_t kBytes = size_t(48) << 20;

    class Held {
    public:
        Held(DecodeBudget& budget, size_t bytes) : budget_(budget), bytes_(bytes) { budget_.Acquire(bytes_); }
        ~Held() { budget_.Release(bytes_); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        DecodeBudget& budget_;
        size_t bytes_;
    };

private:
    void Acquire(size_t bytes) {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= kBytes; });
        held_ += bytes;
    }
    void Release(size_t bytes) {
        {
            std::lock_guard lock(mutex_);
            held_ -= bytes;
        }
        freed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable freed_;
    size_t held_ = 0;
};

size_t DecodedBytes(const std::vector<uint8_t>& file) {
    auto size = Images::HeaderSize(file);
    return size ? size_t(size->width) * size->height * 4 : 0;
}

// A job overtaken before it starts has nothing left to do.
std::optional<ImageData> DecodeShrunk(const std::string& path, int columns, int rows, glm::ivec2 cell,
                                      std::shared_ptr<std::atomic<bool>> overtaken) {
    static DecodeBudget budget;
    std::vector<uint8_t> bytes = Resources::ReadFile(path).value_or(std::vector<uint8_t>{});
    DecodeBudget::Held held(budget, DecodedBytes(bytes));
    if (*overtaken) return std::nullopt;
    std::optional<ImageData> shrunk;
    {
        std::string error;
        auto image = Images::TryDecode(bytes, error);
        bytes = {};
        if (!image || *overtaken) return std::nullopt;
        shrunk = Images::ShrinkCells(*image, columns, rows, cell.x, cell.y);
    }
    // The decode's pages go back to the system now, not whenever the heap
    // happens to shrink (a start-up would otherwise keep them for good).
    Memory::GiveBackFreed();
    // A loop asleep with nothing moving draws them now, not at its next reason to wake.
    RealTimeLoop::Wake();
    return shrunk;
}

// The smallest of the atlas and its reduced copies (see PrefetchGrid) whose
// cells are still at least cellSize: the least to decode for that size.
std::string SmallestCovering(const std::string& path, int columns, int rows, glm::ivec2 cellSize) {
    std::string chosen = path;
    for (int factor : Sprites::kReductions) {
        std::string copy = Sprites::ReducedCopyPath(path, factor);
        std::error_code ec;
        if (!std::filesystem::exists(copy, ec)) break;
        auto size = Sprites::ImageSize(copy);
        if (!size || size->x / columns < cellSize.x || size->y / rows < cellSize.y) break;
        chosen = copy;
    }
    return chosen;
}
}  // namespace

std::string Sprites::ReducedCopyPath(const std::string& path, int factor) {
    std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "_div" + std::to_string(factor) + p.extension().string())).string();
}

std::map<std::string, std::shared_ptr<Texture>>& Sprites::Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

std::map<std::string, glm::ivec2>& Sprites::Prepared() {
    static std::map<std::string, glm::ivec2> prepared;
    return prepared;
}

std::map<std::string, std::weak_ptr<Texture>>& Sprites::Decoded() {
    static std::map<std::string, std::weak_ptr<Texture>> decoded;
    return decoded;
}

std::map<std::string, std::future<std::optional<ImageData>>>& Sprites::DecodingAhead() {
    static std::map<std::string, std::future<std::optional<ImageData>>> ahead;
    return ahead;
}

std::shared_ptr<Texture> Sprites::DecodedTexture(const std::string& name,
                                                 const std::function<std::optional<ImageData>()>& decode) {
    // Keyed by the full path: the asset folder may change between runs of the tests.
    auto& decoded = Decoded();
    std::erase_if(decoded, [](const auto& item) { return item.second.expired(); });
    std::string key = Resources::Path(name);
    if (auto it = decoded.find(key); it != decoded.end()) return it->second.lock();
    std::optional<ImageData> image;
    if (auto ahead = DecodingAhead().extract(key)) image = ahead.mapped().get();
    if (!image) image = decode();
    if (!image) return nullptr;
    auto texture = Texture::FromImage(std::move(*image));
    decoded[key] = texture;
    return texture;
}

void Sprites::DecodeAhead(const std::string& name, std::function<std::optional<ImageData>()> decode) {
    std::string key = Resources::Path(name);
    if (auto it = Decoded().find(key); it != Decoded().end() && !it->second.expired()) return;
    if (DecodingAhead().contains(key)) return;
    DecodingAhead().emplace(key, std::async(DecodeLaunch(), std::move(decode)));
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
    auto before = texture->SetPending(std::async(DecodeLaunch(), DecodeShrunk,
                                                 SmallestCovering(texture->path(), columns, rows, cellSize), columns,
                                                 rows, cellSize, flag));
    auto& latest = current[texture->path()];
    if (before.valid() && latest) {
        *latest = true;
        overtaken.push_back({std::move(before), latest});
    }
    latest = flag;
}

void Sprites::ReleaseUnused() {
    DecodingAhead().clear();
    std::erase_if(Cache(), [](const auto& item) { return item.second.use_count() == 1; });
    std::erase_if(Prepared(), [](const auto& item) { return !Cache().contains(item.first); });
}

void Sprites::Clear() {
    Cache().clear();
    Prepared().clear();
    Decoded().clear();
    DecodingAhead().clear();
}

}  // namespace engine
