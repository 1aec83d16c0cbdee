#include "platform/DrawList.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
}  // namespace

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
    quads_ = 0;
    hash_ = kFnvOffset;
    Mix(&size_, sizeof size_);
    Mix(&clear_, sizeof clear_);
}

void DrawList::Mix(const void* bytes, size_t size) {
    auto p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * kFnvPrime;
}

void DrawList::AddQuad(const std::shared_ptr<void>& keepAlive, SDL_Texture* texture, uint64_t serial,
                       const std::array<SDL_Vertex, 4>& quad) {
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back({texture, keepAlive, vertices_.size(), 0, indices_.size(), 0});
        Mix(&serial, sizeof serial);
    }
    Batch& batch = batches_.back();
    int base = int(batch.vertexCount);
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    // Two triangles sharing the lower-left to upper-right diagonal.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    batch.vertexCount += 4;
    batch.indexCount += 6;
    ++quads_;
    Mix(quad.data(), sizeof quad);
}

void DrawList::Submit(SDL_Renderer* renderer) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer);
    // Flat quads use the draw blend mode; textured ones their texture's.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Batch& b : batches_) {
        if (preferRectangles_) SubmitBatch(renderer, b);
        else SDL_RenderGeometry(renderer, b.texture, vertices_.data() + b.firstVertex, int(b.vertexCount),
                                indices_.data() + b.firstIndex, int(b.indexCount));
    }
}

// Upright quads as rectangles, runs of the others as triangles, in order.
// A run's indices are read from the batch's start: every quad has the same
// pattern relative to its own first vertex, so the first n quads' indices fit
// any run of n quads.
void DrawList::SubmitBatch(SDL_Renderer* renderer, const Batch& b) const {
    glm::ivec2 textureSize{0};
    if (b.texture) SDL_QueryTexture(b.texture, nullptr, nullptr, &textureSize.x, &textureSize.y);
    size_t runStart = 0, quads = b.vertexCount / 4;
    auto flushRun = [&](size_t end) {
        if (end > runStart)
            SDL_RenderGeometry(renderer, b.texture, vertices_.data() + b.firstVertex + runStart * 4,
                               int((end - runStart) * 4), indices_.data() + b.firstIndex, int((end - runStart) * 6));
    };
    for (size_t q = 0; q < quads; ++q) {
        if (!DrawAsRectangle(renderer, b, vertices_.data() + b.firstVertex + q * 4, textureSize)) continue;
        flushRun(q);
        runStart = q + 1;
    }
    flushRun(quads);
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

void FillRect(SDL_Renderer* renderer, const SDL_FRect& dst, SDL_Color c) {
    // Opaque fills skip blending: the software renderer then fills whole rows at once.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &dst);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void CopyRect(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
              int flip, SDL_Color c) {
    // Triangles take their tint from the vertices; a copy from the texture's modulation.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyExF(renderer, texture, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}
}  // namespace

bool DrawList::DrawAsRectangle(SDL_Renderer* renderer, const Batch& b, const SDL_Vertex* v,
                               glm::ivec2 textureSize) const {
    const SDL_Vertex &ll = v[0], &ul = v[1], &ur = v[2], &lr = v[3];
    bool upright = Same(ll.position.x, ul.position.x) && Same(ur.position.x, lr.position.x) &&
                   Same(ul.position.y, ur.position.y) && Same(ll.position.y, lr.position.y);
    if (!upright || !SameColour(ll.color, ul.color) || !SameColour(ll.color, ur.color) ||
        !SameColour(ll.color, lr.color))
        return false;
    float left = ll.position.x, right = ur.position.x, top = ul.position.y, bottom = ll.position.y;
    SDL_FRect dst{std::min(left, right), std::min(top, bottom), std::fabs(right - left), std::fabs(bottom - top)};
    if (!b.texture) {
        FillRect(renderer, dst, ll.color);
        return true;
    }
    SDL_Rect src;
    if (!SourceRect(v, textureSize, src)) return false;
    // Mirrored quads have their left corners on the right, turned-over ones their bottom on top.
    int flip = (right < left ? SDL_FLIP_HORIZONTAL : 0) | (bottom < top ? SDL_FLIP_VERTICAL : 0);
    CopyRect(renderer, b.texture, src, dst, flip, ll.color);
    return true;
}

}  // namespace engine
