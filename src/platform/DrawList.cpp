#include "platform/DrawList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "platform/Log.h"

namespace engine {

namespace {

// SDL drops a whole batch it refuses (a texture coordinate past 1, say)
// without a word; say so once, or a missing table is a puzzle.
void RenderGeometryOrSay(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
    if (SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount) == 0) return;
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) Log::Warning(std::string("A batch of drawing was refused: ") + SDL_GetError());
}
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// More separate areas than this are drawn as the one rectangle around them.
constexpr size_t kMaxAreas = 16;
// Scaled copies not drawn for this many frames are dropped.
constexpr uint64_t kScaledCopyFrames = 120;

// FNV's step taken a 64-bit word at a time, with a shift so that high bits
// reach the low ones: a frame's quads are hashed twice a frame, and a byte at
// a time was a quarter of an idle frame's cost. Each step is one-to-one in
// the hash, so a changed word always changes the result.
uint64_t Fnv(uint64_t hash, const void* bytes, size_t size) {
    auto p = static_cast<const unsigned char*>(bytes);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        hash = (hash ^ word) * kFnvPrime;
        hash ^= hash >> 32;
    }
    for (; i < size; ++i) hash = (hash ^ p[i]) * kFnvPrime;
    return hash;
}

uint64_t QuadHash(uint64_t serial, const std::array<SDL_Vertex, 4>& quad) {
    return Fnv(Fnv(kFnvOffset, &serial, sizeof serial), quad.data(), sizeof quad);
}

// The pixels a quad may touch, with a pixel to spare for filtering and rounding.
SDL_Rect Bounds(const std::array<SDL_Vertex, 4>& quad) {
    float x0 = quad[0].position.x, x1 = x0, y0 = quad[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : quad) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    return {left, top, int(std::ceil(x1)) + 1 - left, int(std::ceil(y1)) + 1 - top};
}

long Area(const SDL_Rect& r) { return long(r.w) * long(r.h); }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// Adds an area, merged with another where the rectangle around both is no
// larger than the two apart (a card's old and new place a few pixels away).
// Areas may overlap: each is drawn whole, so the overlap is only drawn twice.
void AddArea(std::vector<SDL_Rect>& areas, SDL_Rect area) {
    for (size_t i = 0; i < areas.size();) {
        SDL_Rect both = Union(area, areas[i]);
        if (Area(both) <= Area(area) + Area(areas[i])) {
            area = both;
            areas.erase(areas.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    areas.push_back(area);
}
}  // namespace

DrawList::~DrawList() {
    ReleaseScaledCopies();
    ReleaseBackdrop();
}

uint64_t DrawList::NewSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void DrawList::Clear(glm::ivec2 outputSize, SDL_Color clearColor) {
    size_ = outputSize;
    clear_ = clearColor;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    records_.clear();
    quads_ = 0;
    backdropQuads_ = backdropBatches_ = 0;
    newBatch_ = false;
    hash_ = kFnvOffset;
    Mix(&size_, sizeof size_);
    Mix(&clear_, sizeof clear_);
}

void DrawList::Mix(const void* bytes, size_t size) { hash_ = Fnv(hash_, bytes, size); }

void DrawList::AddQuad(const std::shared_ptr<void>& keepAlive, SDL_Texture* texture, uint64_t serial,
                       const std::array<SDL_Vertex, 4>& quad, bool opaque) {
    bool sameTexture = !batches_.empty() && batches_.back().texture == texture;
    if (!sameTexture || newBatch_) {
        batches_.push_back({texture, serial, opaque, keepAlive, vertices_.size(), 0, indices_.size(), 0});
        // Where the backdrop ends changes nothing drawn: the signature stays.
        if (!sameTexture) Mix(&serial, sizeof serial);
        newBatch_ = false;
    }
    const uint64_t quadHash = QuadHash(serial, quad);
    records_.push_back({quadHash, Bounds(quad)});
    Batch& batch = batches_.back();
    int base = int(batch.vertexCount);
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    // Two triangles sharing the lower-left to upper-right diagonal.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    batch.vertexCount += 4;
    batch.indexCount += 6;
    ++quads_;
    Mix(&quadHash, sizeof quadHash);
}

void DrawList::EndBackdrop() {
    backdropQuads_ = quads_;
    backdropBatches_ = batches_.size();
    newBatch_ = true;
}

void DrawList::Submit(SDL_Renderer* renderer) {
    ++submits_;
    damage_.clear();
    bool partial = partial_ && previousValid_ && previousSize_ == size_ && previousClear_.r == clear_.r &&
                   previousClear_.g == clear_.g && previousClear_.b == clear_.b && previousClear_.a == clear_.a;
    const bool fromBackdrop = UpdateBackdrop(renderer, !partial);
    backdropUsed_ = fromBackdrop;
    if (partial) {
        for (const SDL_Rect& area : ChangedAreas()) {
            SDL_RenderSetClipRect(renderer, &area);
            DrawAll(renderer, &area, fromBackdrop);
            damage_.push_back(area);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    } else {
        DrawAll(renderer, nullptr, fromBackdrop);
        damage_.push_back({0, 0, size_.x, size_.y});
    }
    previous_ = records_;
    previousSize_ = size_;
    previousClear_ = clear_;
    previousValid_ = true;
    DropStaleScaledCopies();
}

// Where the pixels of this frame can differ from the last one drawn: around
// every quad that changed, appeared or went (in either frame). Elsewhere the
// same quads cover each pixel in the same order.
std::vector<SDL_Rect> DrawList::ChangedAreas() const {
    std::vector<SDL_Rect> areas;
    const std::vector<QuadRecord>& now = records_;
    const std::vector<QuadRecord>& was = previous_;
    size_t start = 0, endNow = now.size(), endWas = was.size();
    if (now.size() != was.size()) {
        // Quads added or removed: the common beginning and end stay, the middle changed.
        while (start < endNow && start < endWas && now[start] == was[start]) ++start;
        while (endNow > start && endWas > start && now[endNow - 1] == was[endWas - 1]) --endNow, --endWas;
        for (size_t i = start; i < endNow; ++i) AddArea(areas, now[i].bounds);
        for (size_t i = start; i < endWas; ++i) AddArea(areas, was[i].bounds);
    } else {
        for (size_t i = 0; i < now.size(); ++i)
            if (!(now[i] == was[i])) {
                AddArea(areas, now[i].bounds);
                AddArea(areas, was[i].bounds);
            }
    }
    SDL_Rect screen{0, 0, size_.x, size_.y};
    // Too many to draw apart: join the two that waste the fewest pixels together.
    while (areas.size() > kMaxAreas) {
        size_t bestI = 0, bestJ = 1;
        long bestWaste = -1;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                long waste = Area(Union(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
                if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, bestI = i, bestJ = j;
            }
        SDL_Rect both = Union(areas[bestI], areas[bestJ]);
        areas.erase(areas.begin() + long(bestJ));
        areas.erase(areas.begin() + long(bestI));
        AddArea(areas, both);
    }
    std::vector<SDL_Rect> onScreen;
    for (const SDL_Rect& a : areas) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&a, &screen, &clipped)) onScreen.push_back(clipped);
    }
    return onScreen;
}

// Starts the area (or the whole target) as the cleared target, or as the
// backdrop's image, and draws every quad above that reaches into it.
void DrawList::DrawAll(SDL_Renderer* renderer, const SDL_Rect* area, bool fromBackdrop) {
    if (fromBackdrop) {
        SDL_RenderCopy(renderer, backdrop_, area, area);
        DrawBatches(renderer, backdropBatches_, batches_.size(), area);
        return;
    }
    FillClear(renderer, area);
    DrawBatches(renderer, 0, batches_.size(), area);
}

void DrawList::FillClear(SDL_Renderer* renderer, const SDL_Rect* area) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clear_.r, clear_.g, clear_.b, clear_.a);
    if (area) SDL_RenderFillRect(renderer, area);
    else SDL_RenderClear(renderer);
}

void DrawList::DrawBatches(SDL_Renderer* renderer, size_t first, size_t end, const SDL_Rect* area) {
    // Flat quads use the draw blend mode; textured ones their texture's.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (size_t i = first; i < end; ++i) {
        const Batch& b = batches_[i];
        if (preferRectangles_ || area) SubmitBatch(renderer, b, area);
        else RenderGeometryOrSay(renderer, b.texture, vertices_.data() + b.firstVertex, int(b.vertexCount),
                                 indices_.data() + b.firstIndex, int(b.indexCount));
    }
}

// What the backdrop draws: its quads, the target's size and clear colour.
uint64_t DrawList::BackdropHash() const {
    if (backdropQuads_ == 0) return 0;
    uint64_t hash = Fnv(Fnv(kFnvOffset, &size_, sizeof size_), &clear_, sizeof clear_);
    for (size_t i = 0; i < backdropQuads_; ++i) hash = Fnv(hash, &records_[i].hash, sizeof records_[i].hash);
    return hash | 1;  // never 0, which means no backdrop
}

// Whether this frame's backdrop can be copied from its image, drawing the
// image first where it is missing or out of date. A backdrop that changed
// since the last frame (a fade, a window being resized) is drawn as it
// comes until it settles: redrawing the image every frame would cost more.
// The very first image is drawn at once when the whole target is drawn
// anyway (the first frame), so that no later frame has to.
bool DrawList::UpdateBackdrop(SDL_Renderer* renderer, bool whole) {
    const uint64_t hash = BackdropHash(), lastSeen = backdropLastSeen_;
    backdropLastSeen_ = hash;
    if (!partial_ || hash == 0 || size_.x <= 0 || size_.y <= 0) return false;
    if (backdropOwner_ != renderer) {
        ReleaseBackdrop();
        backdropOwner_ = renderer;
    }
    if (backdrop_ && backdropDrawn_ == hash) return true;
    if (hash != lastSeen && !(whole && !backdrop_)) return false;
    glm::ivec2 made{0};
    if (backdrop_) SDL_QueryTexture(backdrop_, nullptr, nullptr, &made.x, &made.y);
    if (made != size_) {
        ReleaseBackdrop();
        // In the target's own pixel format the image is blended as the target
        // would be (the software renderer rounds differently per format) and
        // copied out as plain rows.
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : targetFormat_;
        if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
        backdrop_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, size_.x, size_.y);
        if (!backdrop_) return false;
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, backdrop_) != 0) {
        ReleaseBackdrop();
        return false;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // Drawn once: the art it scales is not worth a scaled copy of its own.
    drawingBackdrop_ = true;
    FillClear(renderer, nullptr);
    DrawBatches(renderer, 0, backdropBatches_, nullptr);
    drawingBackdrop_ = false;
    SDL_SetRenderTarget(renderer, target);
    backdropDrawn_ = hash;
    return true;
}

void DrawList::ReleaseBackdrop() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropDrawn_ = 0;
}

// Upright quads as rectangles (where the renderer prefers them), runs of the
// others as triangles, in order; quads outside the area are left out.
// A run's indices are read from the batch's start: every quad has the same
// pattern relative to its own first vertex, so the first n quads' indices fit
// any run of n quads.
void DrawList::SubmitBatch(SDL_Renderer* renderer, const Batch& b, const SDL_Rect* area) {
    glm::ivec2 textureSize{0};
    if (b.texture) SDL_QueryTexture(b.texture, nullptr, nullptr, &textureSize.x, &textureSize.y);
    size_t runStart = 0, quads = b.vertexCount / 4, firstQuad = b.firstVertex / 4;
    auto flushRun = [&](size_t end) {
        if (end > runStart)
            RenderGeometryOrSay(renderer, b.texture, vertices_.data() + b.firstVertex + runStart * 4,
                                int((end - runStart) * 4), indices_.data() + b.firstIndex, int((end - runStart) * 6));
    };
    for (size_t q = 0; q < quads; ++q) {
        bool outside = area && !SDL_HasIntersection(area, &records_[firstQuad + q].bounds);
        if (!outside &&
            !(preferRectangles_ && DrawAsRectangle(renderer, b, vertices_.data() + b.firstVertex + q * 4, textureSize)))
            continue;
        flushRun(q);
        runStart = q + 1;
    }
    flushRun(quads);
}

void DrawList::ReleaseScaledCopies() {
    for (auto& [key, copy] : scaled_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    scaled_.clear();
    interiors_.clear();
}

size_t DrawList::opaqueInteriorCount() const {
    auto found = [](const SDL_Rect& r) { return r.w > 0 && r.h > 0; };
    return size_t(std::count_if(scaled_.begin(), scaled_.end(), [&](const auto& e) { return found(e.second.interior); }) +
                  std::count_if(interiors_.begin(), interiors_.end(), [&](const auto& e) { return found(e.second.rect); }));
}

// Scaled copies and interiors belong to one SDL renderer's textures.
void DrawList::TakeOwnership(SDL_Renderer* renderer) {
    if (scaledOwner_ == renderer) return;
    ReleaseScaledCopies();
    scaledOwner_ = renderer;
}

void DrawList::DropScaledCopiesWhere(const std::function<bool(const ScaledKey&, const ScaledCopy&)>& drop) {
    std::erase_if(scaled_, [&](auto& entry) {
        if (!drop(entry.first, entry.second)) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void DrawList::DropStaleScaledCopies() {
    DropScaledCopiesWhere([this](const ScaledKey&, const ScaledCopy& copy) {
        return submits_ - copy.lastUsed > kScaledCopyFrames;
    });
    std::erase_if(interiors_, [this](const auto& entry) { return submits_ - entry.second.lastUsed > kScaledCopyFrames; });
}

void DrawList::ReleaseScaledCopiesOffScreen() {
    std::set<uint64_t> shown;
    for (const Batch& b : batches_) shown.insert(b.serial);
    DropScaledCopiesWhere([&](const ScaledKey& key, const ScaledCopy&) { return !shown.contains(key.serial); });
    std::erase_if(interiors_, [&](const auto& entry) { return !shown.contains(entry.first.serial); });
}

namespace {
// The largest band of rows that are opaque from one column to another, over
// the fewest see-through columns at the sides (the rows between a card's
// rounded corners; a soft edge a pixel wide stays outside). Empty when no
// row has such a run.
SDL_Rect FindOpaqueInterior(const std::vector<Uint32>& argb, int w, int h) {
    constexpr int kNone = 1 << 30;
    std::vector<int> left(size_t(h), kNone), right(size_t(h), 0), inset(size_t(h), kNone);
    for (int y = 0; y < h; ++y) {
        const Uint32* row = argb.data() + size_t(y) * size_t(w);
        auto opaque = [&](int x) { return (row[x] >> 24) == 255; };
        int l = 0, r = w;
        while (l < w && !opaque(l)) ++l;
        while (r > l && !opaque(r - 1)) --r;
        bool solid = l < r;
        for (int x = l; solid && x < r; ++x) solid = opaque(x);
        if (!solid) continue;
        left[size_t(y)] = l, right[size_t(y)] = r, inset[size_t(y)] = std::max(l, w - r);
    }
    const int least = *std::min_element(inset.begin(), inset.end());
    if (least >= kNone) return {};
    int bestTop = 0, bestRows = 0;
    for (int y = 0; y < h;) {
        if (inset[size_t(y)] != least) {
            ++y;
            continue;
        }
        int top = y;
        while (y < h && inset[size_t(y)] == least) ++y;
        if (y - top > bestRows) bestTop = top, bestRows = y - top;
    }
    int l = 0, r = w;
    for (int y = bestTop; y < bestTop + bestRows; ++y) l = std::max(l, left[size_t(y)]), r = std::min(r, right[size_t(y)]);
    if (l >= r) return {};
    return {l, bestTop, r - l, bestRows};
}

// The alpha of the render target's pixels, read back as ARGB.
SDL_Rect ReadOpaqueInterior(SDL_Renderer* renderer, int w, int h) {
    std::vector<Uint32> argb(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) return {};
    return FindOpaqueInterior(argb, w, h);
}

// Runs draw with the texture as the render target, then puts the target and clip back.
template <typename Draw>
bool DrawInto(SDL_Renderer* renderer, SDL_Texture* into, Draw draw) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    bool clipped = SDL_RenderIsClipEnabled(renderer);
    if (SDL_SetRenderTarget(renderer, into) != 0) return false;
    draw();
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    return true;
}

// The texture's source pixels copied as they are (no blending) into the current target.
void CopyUnblended(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, &src, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
}
}  // namespace

// The opaque middle of source pixels copied at their own size, found once
// from a copy of them read back, the second frame in a row they are drawn
// (a label shown once, as the clock's each second, is not worth it).
SDL_Rect DrawList::UnscaledInterior(SDL_Renderer* renderer, const Batch& b, const SDL_Rect& src) {
    TakeOwnership(renderer);
    Interior& interior = interiors_[ScaledKey{b.serial, src.x, src.y, src.w, src.h, src.w, src.h}];
    bool seenLastFrame = interior.lastUsed + 1 >= submits_;
    interior.lastUsed = submits_;
    if (interior.found || !seenLastFrame) return interior.rect;
    interior.found = true;
    SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!scratch) return {};
    DrawInto(renderer, scratch, [&] {
        CopyUnblended(renderer, b.texture, src);
        interior.rect = ReadOpaqueInterior(renderer, src.w, src.h);
    });
    SDL_DestroyTexture(scratch);
    return interior.rect;
}

// The see-through frame around the interior blended, the interior copied
// as it is: an opaque pixel blended at full alpha is its own colour.
void DrawList::CopyAroundInterior(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                                  const SDL_FRect& dst, const SDL_Rect& in) {
    auto copy = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0) return;
        SDL_Rect from{src.x + x, src.y + y, w, h};
        SDL_FRect to{dst.x + float(x), dst.y + float(y), float(w), float(h)};
        SDL_RenderCopyExF(renderer, texture, &from, &to, 0.0, nullptr, SDL_FLIP_NONE);
    };
    copy(0, 0, src.w, in.y);
    copy(0, in.y + in.h, src.w, src.h - in.y - in.h);
    copy(0, in.y, in.x, in.h);
    copy(in.x + in.w, in.y, src.w - in.x - in.w, in.h);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    copy(in.x, in.y, in.w, in.h);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// A copy of the source pixels at the drawn size, made the second frame in a
// row they are drawn at it (a card turning over changes size every frame:
// those are drawn scaled, as they come).
const DrawList::ScaledCopy* DrawList::Scaled(SDL_Renderer* renderer, const Batch& b, const SDL_Rect& src, int w,
                                             int h) {
    if (w <= 0 || h <= 0 || (w == src.w && h == src.h) || drawingBackdrop_) return nullptr;
    TakeOwnership(renderer);
    ScaledCopy& copy = scaled_[ScaledKey{b.serial, src.x, src.y, src.w, src.h, w, h}];
    bool seenLastFrame = copy.lastUsed + 1 >= submits_;
    copy.lastUsed = submits_;
    if (copy.texture && !copy.interiorFound && seenLastFrame && copyInteriors_) {
        // Looked for once the copy is drawn again: a card turning over leaves
        // copies behind that are drawn a frame or two and not worth reading back.
        copy.interiorFound = true;
        DrawInto(renderer, copy.texture, [&] { copy.interior = ReadOpaqueInterior(renderer, w, h); });
    }
    if (copy.texture || !seenLastFrame) return copy.texture ? &copy : nullptr;
    Uint32 format = 0;
    SDL_QueryTexture(b.texture, &format, nullptr, nullptr, nullptr);
    SDL_Texture* made = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    DrawInto(renderer, made, [&] { CopyUnblended(renderer, b.texture, src); });
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    copy.texture = made;
    return &copy;
}

namespace {
bool Same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A texel coordinate that is (nearly) whole.
bool Whole(float texels, int& out) {
    float r = std::round(texels);
    out = int(r);
    return std::fabs(texels - r) < 0.01f;
}

// The texture pixels an upright quad shows, when they are whole pixels.
bool SourceRect(const SDL_Vertex* v, glm::ivec2 size, SDL_Rect& src) {
    int right, bottom;
    if (!Whole(v[1].tex_coord.x * float(size.x), src.x) || !Whole(v[1].tex_coord.y * float(size.y), src.y) ||
        !Whole(v[3].tex_coord.x * float(size.x), right) || !Whole(v[3].tex_coord.y * float(size.y), bottom))
        return false;
    src.w = right - src.x;
    src.h = bottom - src.y;
    return src.w > 0 && src.h > 0;
}

// The software renderer truncates a rectangle's corner and its size apart, so
// two that meet at a fraction of a pixel could leave a column between them
// (or overlap by one). Edges rounded on their own meet wherever they met.
SDL_FRect OnWholePixels(float left, float top, float right, float bottom) {
    float x0 = std::round(left), y0 = std::round(top);
    return {x0, y0, std::round(right) - x0, std::round(bottom) - y0};
}

void FillRect(SDL_Renderer* renderer, const SDL_FRect& dst, SDL_Color c) {
    // Opaque fills skip blending: the software renderer then fills whole rows at once.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &dst);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace

void DrawList::CopyRect(SDL_Renderer* renderer, const Batch& b, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                        SDL_Color c) {
    // The software renderer places a copy on whole pixels, truncating its size.
    SDL_Texture* texture = b.texture;
    SDL_Rect from = src;
    SDL_Rect interior{};
    if (const ScaledCopy* scaled = Scaled(renderer, b, src, int(dst.w), int(dst.h))) {
        texture = scaled->texture;
        from = {0, 0, int(dst.w), int(dst.h)};
        interior = scaled->interior;
    }
    const bool unscaled = from.w == int(dst.w) && from.h == int(dst.h);
    // A tint's alpha below one blends even opaque pixels; a flipped copy is drawn as it comes.
    const bool split = copyInteriors_ && unscaled && !b.opaque && c.a == 255 && flip == 0 && !drawingBackdrop_;
    if (split && texture == b.texture) interior = UnscaledInterior(renderer, b, src);
    // Triangles take their tint from the vertices; a copy from the texture's modulation.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Opaque pixels drawn at full alpha replace what lies below: no blending needed.
    bool replace = b.opaque && c.a == 255;
    if (split && interior.w > 0) {
        CopyAroundInterior(renderer, texture, from, dst, interior);
    } else {
        if (replace) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopyExF(renderer, texture, &from, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
        if (replace) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool DrawList::DrawAsRectangle(SDL_Renderer* renderer, const Batch& b, const SDL_Vertex* v,
                               glm::ivec2 textureSize) {
    const SDL_Vertex &ll = v[0], &ul = v[1], &ur = v[2], &lr = v[3];
    bool upright = Same(ll.position.x, ul.position.x) && Same(ur.position.x, lr.position.x) &&
                   Same(ul.position.y, ur.position.y) && Same(ll.position.y, lr.position.y);
    if (!upright || !SameColour(ll.color, ul.color) || !SameColour(ll.color, ur.color) ||
        !SameColour(ll.color, lr.color))
        return false;
    float left = ll.position.x, right = ur.position.x, top = ul.position.y, bottom = ll.position.y;
    SDL_FRect dst = OnWholePixels(std::min(left, right), std::min(top, bottom), std::max(left, right),
                                  std::max(top, bottom));
    if (!b.texture) {
        FillRect(renderer, dst, ll.color);
        return true;
    }
    SDL_Rect src;
    if (!SourceRect(v, textureSize, src)) return false;
    // Mirrored quads have their left corners on the right, turned-over ones their bottom on top.
    int flip = (right < left ? SDL_FLIP_HORIZONTAL : 0) | (bottom < top ? SDL_FLIP_VERTICAL : 0);
    CopyRect(renderer, b, src, dst, flip, ll.color);
    return true;
}

}  // namespace engine
