#include "platform/DrawList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/Rects.h"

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
// Submits between two sweeps for stale copies.
constexpr uint64_t kSweepEvery = 16;
// The opaque middles found (a few numbers each, no pixels) are kept far
// longer: the faces hidden in the stock between two deals would otherwise be
// read back again every deal. Their keys name one upload, never reused; art
// with no middle (labels, each shown once) goes with the scaled copies.
constexpr uint64_t kMiddleFrames = 20000;
// A quad whose visible part breaks into more pieces than this is drawn as
// the whole of it in the area: the pieces would cost more than they save.
constexpr size_t kMaxPieces = 24;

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

long Area(const SDL_Rect& r) { return Rects::Area(r); }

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
    drawnPixels_ = 0;
    plans_.assign(quads_, QuadPlan{});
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
    if (preferRectangles_ && skipHidden_) {
        DrawVisible(renderer, area ? *area : SDL_Rect{0, 0, size_.x, size_.y}, fromBackdrop);
        return;
    }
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
        if (preferRectangles_ || area) SubmitBatch(renderer, b, area, false);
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
        const Uint32 format = TargetFormat(renderer);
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

// Draws the area bottom up, leaving out what the opaque parts of quads above
// hide: the backdrop (or the clear colour) and each quad only where they can
// still show. The pixels are those of drawing everything in the area.
void DrawList::DrawVisible(SDL_Renderer* renderer, const SDL_Rect& area, bool fromBackdrop) {
    const size_t firstBatch = fromBackdrop ? backdropBatches_ : 0;
    FindVisible(renderer, area, firstBatch);
    // The bottom is drawn where nothing above hides it.
    std::vector<SDL_Rect>& bottom = work_;
    CutOutOccluders(area, bottom);
    for (const SDL_Rect& piece : bottom) {
        if (fromBackdrop) SDL_RenderCopy(renderer, backdrop_, &piece, &piece);
        else FillClear(renderer, &piece);
        drawnPixels_ += Area(piece);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (size_t i = firstBatch; i < batches_.size(); ++i) SubmitBatch(renderer, batches_[i], &area, true);
}

// From the top down: the pieces of each quad in the area that no opaque part
// of a quad above it hides (visible_, pieces_), and those opaque parts
// (occluders_). A quad hidden everywhere gets no pieces and is not drawn.
void DrawList::FindVisible(SDL_Renderer* renderer, const SDL_Rect& area, size_t firstBatch) {
    visible_.assign(quads_, Visible{});
    pieces_.clear();
    occluders_.clear();
    for (size_t bi = batches_.size(); bi-- > firstBatch;) {
        const Batch& b = batches_[bi];
        const size_t first = b.firstVertex / 4;
        for (size_t q = first + b.vertexCount / 4; q-- > first;) {
            SDL_Rect part;
            if (!Rects::Overlap(records_[q].bounds, area, part)) continue;
            CutOutOccluders(part, work_);
            if (work_.empty()) continue;
            visible_[q] = {uint32_t(pieces_.size()), uint32_t(work_.size())};
            pieces_.insert(pieces_.end(), work_.begin(), work_.end());
            AddOccluders(Plan(renderer, b, q), area);
        }
    }
}

// What of the rectangle the occluders found so far leave showing, as pieces.
void DrawList::CutOutOccluders(const SDL_Rect& rect, std::vector<SDL_Rect>& pieces) {
    pieces.assign(1, rect);
    for (const SDL_Rect& hole : occluders_) {
        Rects::CutOut(pieces, hole, scratch_);
        if (pieces.empty()) return;
        if (pieces.size() > kMaxPieces) {
            pieces.assign(1, rect);  // more drawn than needed: still the same picture
            return;
        }
    }
}

// The pixels a quad replaces whatever its colour below (copied unblended
// whole, or its opaque middle), cut to the area. Scaled and mirrored copies
// and triangles hide nothing: their exact pixels are SDL's to choose.
void DrawList::AddOccluders(const QuadPlan& plan, const SDL_Rect& area) {
    if (plan.kind != QuadPlan::Kind::Rectangle) return;
    const RectDraw& d = plan.draw;
    const SDL_Rect at = WholeRect(d.dst);
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect in;
        if (!Rects::Overlap(r, area, in)) return;
        for (const SDL_Rect& o : occluders_)
            if (Rects::Inside(in, o)) return;
        occluders_.push_back(in);
    };
    if (!CopiedAtOwnSize(d)) return;
    if (d.replace) {
        add(at);
    } else if (!d.middle.empty()) {
        OpaqueMiddle m = d.middle.Moved(at.x, at.y);
        add(m.rows);
        add(m.columns);
    }
}

// Upright quads as rectangles (where the renderer prefers them), runs of the
// others as triangles, in order; quads outside the area (or, culled, with no
// visible piece) are left out. A run's indices are read from the batch's
// start: every quad has the same pattern relative to its own first vertex,
// so the first n quads' indices fit any run of n quads.
void DrawList::SubmitBatch(SDL_Renderer* renderer, const Batch& b, const SDL_Rect* area, bool culled) {
    drawArea_ = area ? *area : SDL_Rect{0, 0, size_.x, size_.y};
    size_t runStart = 0, quads = b.vertexCount / 4, firstQuad = b.firstVertex / 4;
    auto flushRun = [&](size_t end) {
        if (end > runStart)
            RenderGeometryOrSay(renderer, b.texture, vertices_.data() + b.firstVertex + runStart * 4,
                                int((end - runStart) * 4), indices_.data() + b.firstIndex, int((end - runStart) * 6));
    };
    for (size_t q = 0; q < quads; ++q) {
        const size_t index = firstQuad + q;
        const bool drawn = culled ? visible_[index].count > 0
                                  : !area || SDL_HasIntersection(area, &records_[index].bounds);
        const bool rectangle =
            drawn && preferRectangles_ && Plan(renderer, b, index).kind == QuadPlan::Kind::Rectangle;
        if (drawn && !rectangle) continue;  // joins the run of triangles
        flushRun(q);
        runStart = q + 1;
        if (rectangle) DrawRect(renderer, Plan(renderer, b, index).draw, culled ? &visible_[index] : nullptr);
    }
    flushRun(quads);
}

void DrawList::DestroyTextures(SDL_Texture* first, SDL_Texture* second) {
    if (first) SDL_DestroyTexture(first);
    if (second) SDL_DestroyTexture(second);
}

void DrawList::ReleaseScaledCopies() {
    DropScaledCopiesWhere([](const ScaledKey&, const ScaledCopy&) { return true; });
    DropInteriorsWhere([](const Interior&) { return true; });
}

void DrawList::DropInteriorsWhere(const std::function<bool(const Interior&)>& drop) {
    std::erase_if(interiors_, [&](const auto& entry) {
        if (!drop(entry.second)) return false;
        DestroyTextures(entry.second.sameFormat, nullptr);
        return true;
    });
}

size_t DrawList::opaqueInteriorCount() const {
    return size_t(std::count_if(scaled_.begin(), scaled_.end(), [](const auto& e) { return !e.second.middle.empty(); }) +
                  std::count_if(interiors_.begin(), interiors_.end(), [](const auto& e) { return !e.second.middle.empty(); }));
}

// Scaled copies and interiors belong to one SDL renderer's textures.
void DrawList::TakeOwnership(SDL_Renderer* renderer) {
    if (scaledOwner_ == renderer) return;
    ReleaseScaledCopies();
    scaledOwner_ = renderer;
}

void DrawList::DropScaledCopiesWhere(const std::function<bool(const ScaledKey&, const ScaledCopy&)>& drop) {
    std::erase_if(scaled_, [&](const auto& entry) {
        if (!drop(entry.first, entry.second)) return false;
        DestroyTextures(entry.second.texture, entry.second.sameFormat);
        return true;
    });
}

void DrawList::DropStaleScaledCopies() {
    // A sweep now and then is enough (a stale copy only holds memory a few
    // frames longer); walking every copy at each submit was a tenth of an
    // idle clock tick.
    if (submits_ % kSweepEvery != 0) return;
    DropScaledCopiesWhere([this](const ScaledKey&, const ScaledCopy& copy) {
        return submits_ - copy.lastUsed > kScaledCopyFrames;
    });
    DropInteriorsWhere([this](const Interior& in) {
        return submits_ - in.lastUsed > (in.middle.empty() ? kScaledCopyFrames : kMiddleFrames);
    });
}

void DrawList::ReleaseScaledCopiesOffScreen() {
    std::set<uint64_t> shown;
    for (const Batch& b : batches_) shown.insert(b.serial);
    DropScaledCopiesWhere([&](const ScaledKey& key, const ScaledCopy&) { return !shown.contains(key.serial); });
}

namespace {
// The opaque middle of the render target's pixels, read back as ARGB.
OpaqueMiddle ReadOpaqueMiddle(SDL_Renderer* renderer, int w, int h) {
    std::vector<Uint32> argb(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) return {};
    return OpaqueMiddle::Find(argb, w, h);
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

Uint32 FormatOf(SDL_Texture* texture) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    return format;
}
}  // namespace

Uint32 DrawList::TargetFormat(SDL_Renderer* renderer) const {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window ? SDL_GetWindowPixelFormat(window) : targetFormat_;
}

// The texture's pixels again in the target's format; null where it has that
// format already (or the copy fails).
SDL_Texture* DrawList::InTargetFormat(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h) const {
    const Uint32 target = TargetFormat(renderer);
    if (target == SDL_PIXELFORMAT_UNKNOWN || target == FormatOf(texture)) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer, target, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    if (!DrawInto(renderer, made, [&] { CopyUnblended(renderer, texture, {0, 0, w, h}); })) {
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    return made;
}

// The opaque middle of source pixels copied at their own size, found once
// from a copy of them read back, the second frame in a row they are drawn
// (a label shown once, as the clock's each second, is not worth it).
const DrawList::Interior& DrawList::UnscaledInterior(SDL_Renderer* renderer, const Batch& b, const SDL_Rect& src) {
    TakeOwnership(renderer);
    Interior& interior = interiors_[ScaledKey{b.serial, src.x, src.y, src.w, src.h, src.w, src.h}];
    bool seenLastFrame = interior.lastUsed + 1 >= submits_;
    interior.lastUsed = submits_;
    if (interior.found || !seenLastFrame) return interior;
    interior.found = true;
    SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
    if (!scratch) return interior;
    DrawInto(renderer, scratch, [&] {
        CopyUnblended(renderer, b.texture, src);
        interior.middle = ReadOpaqueMiddle(renderer, src.w, src.h);
    });
    // Art in the target's format copies its middle as plain rows already.
    if (!interior.middle.empty() && FormatOf(b.texture) != TargetFormat(renderer))
        interior.sameFormat = InTargetFormat(renderer, scratch, src.w, src.h);
    SDL_DestroyTexture(scratch);
    return interior;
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
    if (copy.texture && !copy.middleFound && seenLastFrame && copyInteriors_) {
        // Looked for once the copy is drawn again: a card turning over leaves
        // copies behind that are drawn a frame or two and not worth reading back.
        copy.middleFound = true;
        DrawInto(renderer, copy.texture, [&] { copy.middle = ReadOpaqueMiddle(renderer, w, h); });
        if (!copy.middle.empty()) copy.sameFormat = InTargetFormat(renderer, copy.texture, w, h);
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

SDL_FRect ToFloat(const SDL_Rect& r) { return {float(r.x), float(r.y), float(r.w), float(r.h)}; }
}  // namespace

SDL_Rect DrawList::WholeRect(const SDL_FRect& r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }

// A copy pixel for pixel (cut into pieces, it draws the same pixels); a
// fill at least a pixel each way (SDL widens a thinner one to a pixel).
bool DrawList::CopiedAtOwnSize(const RectDraw& d) {
    if (!d.texture) return d.dst.w >= 1 && d.dst.h >= 1;
    return d.flip == 0 && d.from.w == int(d.dst.w) && d.from.h == int(d.dst.h);
}

// This frame's plan for a quad, made the first time it is asked for. The
// backdrop's image is drawn with plans of its own: no scaled copies, no
// opaque middles.
const DrawList::QuadPlan& DrawList::Plan(SDL_Renderer* renderer, const Batch& b, size_t quad) {
    QuadPlan& plan = drawingBackdrop_ ? backdropPlan_ : plans_[quad];
    if (drawingBackdrop_ || plan.kind == QuadPlan::Kind::Unplanned) {
        plan = QuadPlan{};
        plan.kind = PlanRect(renderer, b, vertices_.data() + quad * 4, plan.draw) ? QuadPlan::Kind::Rectangle
                                                                                   : QuadPlan::Kind::Triangles;
    }
    return plan;
}

// How an upright quad of one colour is drawn as a rectangle: a fill, or a
// copy of whole texture pixels (from a copy scaled to the drawn size where
// there is one, with its opaque middle where it is copied at its own size,
// untinted and unmirrored). False: it is drawn as triangles.
bool DrawList::PlanRect(SDL_Renderer* renderer, const Batch& b, const SDL_Vertex* v, RectDraw& d) {
    const SDL_Vertex &ll = v[0], &ul = v[1], &ur = v[2], &lr = v[3];
    bool upright = Same(ll.position.x, ul.position.x) && Same(ur.position.x, lr.position.x) &&
                   Same(ul.position.y, ur.position.y) && Same(ll.position.y, lr.position.y);
    if (!upright || !SameColour(ll.color, ul.color) || !SameColour(ll.color, ur.color) ||
        !SameColour(ll.color, lr.color))
        return false;
    float left = ll.position.x, right = ur.position.x, top = ul.position.y, bottom = ll.position.y;
    d.dst = OnWholePixels(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
    d.color = ll.color;
    if (!b.texture) {
        d.replace = d.color.a == 255;
        return true;
    }
    glm::ivec2 textureSize{0};
    SDL_QueryTexture(b.texture, nullptr, nullptr, &textureSize.x, &textureSize.y);
    SDL_Rect src;
    if (!SourceRect(v, textureSize, src)) return false;
    // Mirrored quads have their left corners on the right, turned-over ones their bottom on top.
    d.flip = (right < left ? SDL_FLIP_HORIZONTAL : 0) | (bottom < top ? SDL_FLIP_VERTICAL : 0);
    // The software renderer places a copy on whole pixels, truncating its size.
    d.texture = b.texture;
    d.from = src;
    if (const ScaledCopy* scaled = Scaled(renderer, b, src, int(d.dst.w), int(d.dst.h))) {
        d.texture = scaled->texture;
        d.from = {0, 0, int(d.dst.w), int(d.dst.h)};
        d.middle = scaled->middle;
        d.middleTexture = scaled->sameFormat;
    }
    // A tint's alpha below one blends even opaque pixels; a flipped copy is drawn as it comes.
    const bool split = copyInteriors_ && CopiedAtOwnSize(d) && !b.opaque && d.color.a == 255 && !drawingBackdrop_;
    if (!split) {
        d.middle = {};
    } else if (d.texture == b.texture) {
        const Interior& interior = UnscaledInterior(renderer, b, src);
        d.middle = interior.middle;
        d.middleTexture = interior.sameFormat;
    }
    if (d.middle.empty()) d.middleTexture = nullptr;
    // Opaque pixels drawn at full alpha replace what lies below: no blending needed.
    d.replace = copyInteriors_ && b.opaque && d.color.a == 255;
    return true;
}

// Draws the plan: whole (clipped to the area), or only where visible says.
void DrawList::DrawRect(SDL_Renderer* renderer, const RectDraw& d, const Visible* visible) {
    if (!d.texture) {
        if (visible && CopiedAtOwnSize(d)) {
            ForEachVisible(WholeRect(d.dst), visible, [&](const SDL_Rect& piece) { FillRect(renderer, ToFloat(piece), d.color); });
        } else {
            FillRect(renderer, d.dst, d.color);
            CountDrawn(WholeRect(d.dst));
        }
        return;
    }
    // Triangles take their tint from the vertices; a copy from the texture's modulation.
    SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(d.texture, d.color.a);
    if (CopiedAtOwnSize(d) && (visible || !d.middle.empty())) {
        CopyInPieces(renderer, d, visible);
    } else {
        if (d.replace) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopyExF(renderer, d.texture, &d.from, &d.dst, 0.0, nullptr, SDL_RendererFlip(d.flip));
        if (d.replace) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
        CountDrawn(WholeRect(d.dst));
    }
    SDL_SetTextureColorMod(d.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(d.texture, 255);
}

void DrawList::CountDrawn(const SDL_Rect& r) {
    SDL_Rect in;
    if (Rects::Overlap(r, drawArea_, in)) drawnPixels_ += Area(in);
}

// The visible pieces (all of target when visible is null) that lie in target, one by one.
template <typename Each>
void DrawList::ForEachVisible(const SDL_Rect& target, const Visible* visible, Each each) {
    if (!visible) {
        each(target);
        CountDrawn(target);
        return;
    }
    for (uint32_t i = visible->first; i < visible->first + visible->count; ++i) {
        SDL_Rect in;
        if (!Rects::Overlap(pieces_[i], target, in)) continue;
        each(in);
        drawnPixels_ += Area(in);
    }
}

// A copy at its own size in parts: its opaque middle (or all of it, for
// opaque art) copied unblended, the see-through frame around it blended,
// each only where it is visible. An opaque pixel blended at full alpha is
// its own colour, so the parts draw what one blended copy would.
void DrawList::CopyInPieces(SDL_Renderer* renderer, const RectDraw& d, const Visible* visible) {
    const SDL_Rect at = WholeRect(d.dst);
    if (!d.middle.empty()) {
        d.middle.Split(d.from.w, d.from.h, unblended_, blended_, scratch_);
    } else {
        unblended_.clear();
        blended_.assign(1, SDL_Rect{0, 0, d.from.w, d.from.h});
        if (d.replace) unblended_.swap(blended_);
    }
    auto copy = [&](SDL_Texture* texture, const std::vector<SDL_Rect>& parts, SDL_BlendMode mode) {
        if (parts.empty()) return;
        SDL_SetTextureBlendMode(texture, mode);
        for (const SDL_Rect& part : parts)
            ForEachVisible({at.x + part.x, at.y + part.y, part.w, part.h}, visible, [&](const SDL_Rect& to) {
                // A middle's own texture holds just the art's pixels, from (0, 0).
                const SDL_Point origin = texture == d.texture ? SDL_Point{d.from.x, d.from.y} : SDL_Point{0, 0};
                SDL_Rect from{origin.x + to.x - at.x, origin.y + to.y - at.y, to.w, to.h};
                SDL_RenderCopy(renderer, texture, &from, &to);
            });
    };
    copy(d.texture, blended_, SDL_BLENDMODE_BLEND);
    SDL_Texture* middle = d.middleTexture && !unblended_.empty() ? d.middleTexture : d.texture;
    if (middle != d.texture) {
        SDL_SetTextureColorMod(middle, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(middle, d.color.a);
    }
    copy(middle, unblended_, SDL_BLENDMODE_NONE);
    if (middle != d.texture) {
        SDL_SetTextureColorMod(middle, 255, 255, 255);
        SDL_SetTextureAlphaMod(middle, 255);
    }
    SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
