#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "platform/Canvas.h"
#include "platform/GroupFader.h"
#include "platform/Image.h"
#include "platform/Images.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Sprites.h"
#include "platform/Text.h"
#include "platform/Texture.h"

namespace engine {

// A texture on one SDL renderer. A Texture may outlive the renderer that
// uploaded it: the SDL texture is destroyed only while its renderer lives
// (SDL frees the rest with the renderer itself).
struct Renderer::Uploaded {
    SDL_Texture* texture = nullptr;  // null: loading failed, drawn as nothing
    uint64_t owner = 0;
    uint64_t serial = 0;
    bool opaque = false;  // every pixel fully covers what lies below
    std::weak_ptr<bool> ownerAlive;
    ~Uploaded() {
        if (texture && !ownerAlive.expired()) SDL_DestroyTexture(texture);
    }
};

// Local corner lines of a quad grid: n × n points make (n−1)² cells.
// Simple images are one cell, sliced ones nine. v runs top-down in the texture.
struct Renderer::GridCells {
    int n = 2;
    std::array<float, 4> x{}, y{}, u{}, v{};
};

namespace {
Renderer* unloadHookOwner = nullptr;

Uint8 Channel(float value) { return Uint8(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color Tint(glm::vec4 color, float alpha) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * alpha)};
}

// Twice the area of a quad given lower left, upper left, upper right, lower right.
float QuadArea2(const std::array<SDL_Vertex, 4>& q) {
    float ax = q[2].position.x - q[0].position.x, ay = q[2].position.y - q[0].position.y;
    float bx = q[1].position.x - q[3].position.x, by = q[1].position.y - q[3].position.y;
    return std::fabs(ax * by - ay * bx);
}

bool IsOpaque(const ImageData& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

// alpha times every enabled fader's from node upwards, in that order.
float AlphaAbove(float alpha, const Node* node) {
    for (; node; node = node->parent())
        for (auto* fader : node->CachedComponents<GroupFader>())
            if (fader->enabled()) alpha *= fader->alpha();
    return alpha;
}

// Fits the rectangle to the sprite's aspect, keeping the pivot's place.
Rect PreserveAspect(Rect r, glm::vec2 spriteSize, glm::vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float sprite = spriteSize.x / spriteSize.y, rect = r.width / r.height;
    if (sprite > rect) {
        float h = r.width / sprite;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * sprite;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// One axis of a nine-slice: local lines from the borders (shrunk when the
// rectangle is smaller than both), texture lines from the border pixels.
void SliceAxis(float start, float length, float lowBorder, float highBorder, float unitsPerPixel,
               std::array<float, 4>& local) {
    float low = lowBorder * unitsPerPixel, high = highBorder * unitsPerPixel;
    if (low + high > length && low + high > 0) {
        float shrink = length / (low + high);
        low *= shrink;
        high *= shrink;
    }
    local = {start, start + low, start + length - high, start + length};
}
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer)
    : sdl_(renderer), id_(DrawList::NewSerial()), alive_(std::make_shared<bool>(true)),
      text_(std::make_unique<TextCache>(renderer)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    list_.SetPreferRectangles(software_);
}

Renderer::~Renderer() {
    for (std::thread& loader : fileLoaders_) loader.join();
    if (unloadHookOwner == this) {
        Resources::SetUnloadHook({});
        unloadHookOwner = nullptr;
    }
    list_.Clear({0, 0}, clear_);
    list_.ReleaseScaledCopies();
    list_.ReleaseBackdrop();
    text_.reset();
    for (auto& weak : uploads_)
        if (auto up = weak.lock()) {
            SDL_DestroyTexture(up->texture);
            up->texture = nullptr;
        }
}

void Renderer::SetClearColor(glm::vec4 color) { clear_ = Tint(color, 1.0f); }

glm::ivec2 Renderer::OutputSize() const {
    glm::ivec2 size{0};
    SDL_GetRendererOutputSize(sdl_, &size.x, &size.y);
    return size;
}

SDL_FPoint Renderer::ToTarget(glm::vec3 world) const { return {world.x, float(output_.y) - world.y}; }

bool Renderer::Prepare(const Scene& scene) {
    output_ = OutputSize();
    const FrameStamp stamp = StampNow(scene);
    const bool keep = kept_.usable && kept_.stamp == stamp;
    if (!keep) {
        if (builds_.whole == 0) LoadFilesAhead(scene);
        BuildWhole(scene, stamp);
        ++builds_.whole;
    } else if (kept_.texts != Text::TextStamp()) {
        BuildChangedLabels();
        ++builds_.labels;
    } else {
        ++builds_.kept;  // the draw list already holds this frame
    }
    if (keep && checkKeptFrames_) CheckKept(scene, stamp);
    needsRedraw_ = !submittedAny_ || list_.Signature() != submitted_;
    return needsRedraw_;
}

Renderer::FrameStamp Renderer::StampNow(const Scene& scene) const {
    return {&scene,
            output_,
            {clear_.r, clear_.g, clear_.b, clear_.a},
            Node::StructureStamp(),
            Node::PlacementStamp(),
            Canvas::DrawOrderVersion(scene),
            GroupFader::AlphaChanges(),
            Graphic::LookStamp(),
            Texture::Changes()};
}

void Renderer::KeptFrame::Start(const FrameStamp& from) {
    stamp = from;
    texts = Text::TextStamp();
    graphics.clear();
    quads.clear();
    backdropEnd = SIZE_MAX;
    usable = true;
}

void Renderer::BuildWhole(const Scene& scene, const FrameStamp& stamp) {
    list_.Clear(output_, clear_);
    building_.Start(stamp);
    // A resting table keeps its faders: the answers of the last frame still hold.
    const std::pair<uint64_t, uint64_t> alphaStamp{stamp.structure, stamp.alpha};
    if (alphaStamp != groupAlphaStamp_) {
        groupAlpha_.clear();
        groupAlphaStamp_ = alphaStamp;
    }
    bool inBackdrop = true;
    for (Graphic* graphic : Canvas::GraphicsInDrawOrder(scene)) {
        if (inBackdrop && !graphic->backdrop) {
            EndBackdrop();
            inBackdrop = false;
        }
        AddGraphic(*graphic);
    }
    text_->EndFrame();
    std::swap(kept_, building_);
}

// The frame before, but for its labels whose text changed. Nothing else it
// was built from changed, so every other graphic adds the quads it added then.
void Renderer::BuildChangedLabels() {
    list_.Clear(output_, clear_);
    building_.Start(kept_.stamp);
    for (size_t i = 0; i < kept_.graphics.size(); ++i) {
        if (i == kept_.backdropEnd) EndBackdrop();
        const KeptGraphic& was = kept_.graphics[i];
        if (was.text && was.text->textVersion() != was.textVersion) {
            AddGraphic(*was.graphic);
            continue;
        }
        building_.graphics.push_back(was);
        building_.graphics.back().first = uint32_t(building_.quads.size());
        for (uint32_t q = was.first; q < was.first + was.count; ++q) {
            const KeptQuad& k = kept_.quads[q];
            AddQuad(k.keepAlive, k.texture, k.serial, k.quad, k.opaque);
        }
    }
    std::swap(kept_, building_);
}

void Renderer::CheckKept(const Scene& scene, const FrameStamp& stamp) {
    const uint64_t kept = list_.Signature();
    BuildWhole(scene, stamp);
    if (list_.Signature() == kept) return;
    ++keptMismatches_;
    Log::Error(kKeptFrameDiffersLine);
}

void Renderer::EndBackdrop() {
    list_.EndBackdrop();
    building_.backdropEnd = building_.graphics.size();
}

void Renderer::AddGraphic(const Graphic& graphic) {
    const auto* text = graphic.kind() == Graphic::Kind::Text ? static_cast<const Text*>(&graphic) : nullptr;
    const auto first = uint32_t(building_.quads.size());
    const Node& node = *graphic.node();
    SDL_Color color = Tint(graphic.color.value() * graphic.tint.value(), GroupAlpha(&node));
    if (color.a != 0) {
        glm::mat4 world = node.WorldMatrix();
        if (text) AddText(*text, node, world, color);
        else AddImage(static_cast<const Image&>(graphic), node, world, color);
    }
    building_.graphics.push_back(
        {&graphic, text, text ? text->textVersion() : 0, first, uint32_t(building_.quads.size()) - first});
}

void Renderer::AddQuad(const std::shared_ptr<void>& keepAlive, SDL_Texture* texture, uint64_t serial,
                       const std::array<SDL_Vertex, 4>& quad, bool opaque) {
    list_.AddQuad(keepAlive, texture, serial, quad, opaque);
    building_.quads.push_back({keepAlive, texture, serial, quad, opaque});
}

// GroupFader::EffectiveAlpha with the answer kept for each node:
// asked per graphic, it would search every node above it for faders again.
// The product is taken in the same order, from the node upwards.
float Renderer::GroupAlpha(const Node* node) {
    if (!node) return 1.0f;
    if (auto it = groupAlpha_.find(node); it != groupAlpha_.end()) return it->second;
    float own = 1.0f;
    for (auto* fader : node->CachedComponents<GroupFader>())
        if (fader->enabled()) own *= fader->alpha();
    float alpha = own == 1.0f ? GroupAlpha(node->parent()) : AlphaAbove(own, node->parent());
    groupAlpha_.emplace(node, alpha);
    return alpha;
}

void Renderer::Submit() {
    list_.Submit(sdl_);
    submitted_ = list_.Signature();
    submittedAny_ = true;
    needsRedraw_ = false;
}

void Renderer::Draw(const Scene& scene) {
    Prepare(scene);
    Submit();
}

void Renderer::AddImage(const Image& image, const Node& node, const glm::mat4& world, SDL_Color color) {
    Rect r = node.rect();
    const Sprite* sprite = image.sprite.value().get();
    GridCells grid;
    if (!sprite || !sprite->texture) {
        grid.x = {r.x, r.x + r.width};
        grid.y = {r.y, r.y + r.height};
        AddGrid(grid, world, color, nullptr, nullptr, 0);
        return;
    }
    auto up = Resolve(*sprite->texture);
    // Pixels on their way: the frame cannot be kept, their arrival shows nothing else.
    if (sprite->texture->HasPending()) building_.usable = false;
    if (!up->texture) return;
    const Rect& reg = sprite->region;
    float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
    if (tw <= 0 || th <= 0) return;
    if (image.type == Image::Type::Tiled) {
        AddTiles(*sprite, node, world, color, up);
        return;
    }
    glm::vec4 b = sprite->border;  // left, bottom, right, top
    if (image.type == Image::Type::Sliced && b != glm::vec4(0)) {
        grid.n = 4;
        // A sprite of 100 pixels per unit shows its border pixels as layout units.
        float unitsPerPixel = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
        SliceAxis(r.x, r.width, b.x, b.z, unitsPerPixel, grid.x);
        SliceAxis(r.y, r.height, b.y, b.w, unitsPerPixel, grid.y);
        grid.u = {reg.x / tw, (reg.x + b.x) / tw, (reg.x + reg.width - b.z) / tw, (reg.x + reg.width) / tw};
        grid.v = {(reg.y + reg.height) / th, (reg.y + reg.height - b.y) / th, (reg.y + b.w) / th, reg.y / th};
    } else {
        if (image.preserveAspect) r = PreserveAspect(r, reg.Size(), node.pivot());
        grid.x = {r.x, r.x + r.width};
        grid.y = {r.y, r.y + r.height};
        grid.u = {reg.x / tw, (reg.x + reg.width) / tw};
        grid.v = {(reg.y + reg.height) / th, reg.y / th};
    }
    AddGrid(grid, world, color, up, up->texture, up->serial, false, up->opaque);
}

void Renderer::AddTiles(const Sprite& sprite, const Node& node, const glm::mat4& world, SDL_Color color,
                        const std::shared_ptr<Uploaded>& up) {
    constexpr int kMaxTiles = 4096;  // a node scaled to nearly nothing must not flood the list
    const Rect r = node.rect();
    const Rect& reg = sprite.region;
    const float tw = float(sprite.texture->width()), th = float(sprite.texture->height());
    const glm::vec3 scale = glm::abs(node.lossyScale());
    if (scale.x < 1e-4f || scale.y < 1e-4f || reg.width <= 0 || reg.height <= 0) return;
    // One texel per screen pixel: the tile's size in the node's own units.
    const float tileW = reg.width / scale.x, tileH = reg.height / scale.y;
    if (std::ceil(r.width / tileW) * std::ceil(r.height / tileH) > kMaxTiles) return;
    // The share of a tile a cell shows. Stepping by a tile in floats can make
    // a whole tile's share 1.0000001, and an accelerated renderer refuses a
    // texture coordinate beyond the texture: the whole batch, every tile,
    // would then go undrawn.
    auto shown = [](float length, float tile) { return std::min(1.0f, length / tile); };
    GridCells cell;
    for (float top = r.y + r.height; top > r.y + 1e-3f; top -= tileH) {
        const float bottom = std::max(r.y, top - tileH);
        // The texture's v runs top-down from the region's top row; a cut tile shows its upper part.
        cell.y = {bottom, top};
        cell.v = {(reg.y + reg.height * shown(top - bottom, tileH)) / th, reg.y / th};
        for (float left = r.x; left < r.x + r.width - 1e-3f; left += tileW) {
            const float right = std::min(r.x + r.width, left + tileW);
            cell.x = {left, right};
            cell.u = {reg.x / tw, (reg.x + reg.width * shown(right - left, tileW)) / tw};
            AddGrid(cell, world, color, up, up->texture, up->serial);
        }
    }
}

void Renderer::AddGrid(const GridCells& grid, const glm::mat4& world, SDL_Color color,
                       const std::shared_ptr<void>& keep, SDL_Texture* texture, uint64_t serial, bool snap,
                       bool opaque) {
    const int n = grid.n;
    std::array<SDL_FPoint, 16> at{};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            at[j * n + i] = ToTarget(glm::vec3(world * glm::vec4(grid.x[i], grid.y[j], 0, 1)));
    if (snap) {
        // Glyphs drawn 1:1 stay sharp only on whole pixels: move the top-left corner onto one.
        SDL_FPoint topLeft = at[(n - 1) * n];
        float dx = std::round(topLeft.x) - topLeft.x, dy = std::round(topLeft.y) - topLeft.y;
        for (int k = 0; k < n * n; ++k) {
            at[k].x += dx;
            at[k].y += dy;
        }
    }
    auto vertex = [&](int i, int j) {
        return SDL_Vertex{at[j * n + i], color, {grid.u[i], grid.v[j]}};
    };
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            std::array<SDL_Vertex, 4> q{vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j)};
            // Edge-on (turned 90° about y) or squashed to nothing: no pixels to cover.
            if (QuadArea2(q) < 0.02f) continue;
            AddQuad(keep, texture, serial, q, opaque);
        }
}

void Renderer::AddText(const Text& text, const Node& node, const glm::mat4& world, SDL_Color color) {
    glm::vec3 scale = glm::abs(node.lossyScale());
    if (scale.x < 1e-4f || scale.y < 1e-4f || text.text().empty()) return;
    Rect r = node.rect();
    int pixelSize = int(std::lround(float(text.fontSize) * scale.y));
    int maxWidth = int(std::lround(r.width * scale.x));
    const TextCache::Label* label = text_->GetLabel(text.text(), pixelSize, text.bold, maxWidth, text.alignment);
    if (!label) return;
    // The label keeps its pixel size; the alignment places it in the rectangle.
    float w = float(label->width) / scale.x, h = float(label->height) / scale.y;
    int a = int(text.alignment.value());
    int column = a % 3, row = a / 3;  // row 0 is the upper one
    float x0 = r.x + (r.width - w) * 0.5f * float(column);
    float y0 = r.y + (r.height - h) * 0.5f * float(2 - row);
    for (const TextCache::Piece& piece : label->pieces) {
        const TextCache::Entry& entry = *piece.entry;
        GridCells grid;
        float left = x0 + float(piece.x) / scale.x;
        grid.x = {left, left + float(entry.width) / scale.x};
        grid.y = {y0, y0 + h};
        grid.u = {0, 1};
        grid.v = {1, 0};
        AddGrid(grid, world, color, entry.texture, entry.texture.get(), entry.serial, true);
    }
}

std::shared_ptr<Renderer::Uploaded> Renderer::Resolve(Texture& texture) {
    auto up = std::static_pointer_cast<Uploaded>(texture.rendererHandle);
    // Prepared pixels are waited for only when there is nothing of this texture to draw yet.
    if (texture.HasPending()) texture.TakePending(/*wait=*/!(up && up->owner == id_));
    if (up && up->owner == id_ && texture.uploadedVersion == texture.version()) return up;
    return Upload(texture);
}

std::shared_ptr<Renderer::Uploaded> Renderer::Upload(Texture& texture) {
    auto up = std::make_shared<Uploaded>();
    up->owner = id_;
    up->serial = DrawList::NewSerial();
    up->ownerAlive = alive_;
    if (const ImageData* image = texture.image()) {
        UploadPixels(*image, *up);
        texture.ForgetFileCopy();
    } else if (!texture.path().empty()) {
        up->texture = LoadFile(texture.path());
    }
    if (up->texture) {
        SDL_SetTextureBlendMode(up->texture, SDL_BLENDMODE_BLEND);
        // Card art is drawn well below its size; nearest sampling would shimmer.
        SDL_SetTextureScaleMode(up->texture, SDL_ScaleModeLinear);
    } else {
        Log::Warning(kTextureFailedLine);
        if (!texture.path().empty()) Log::Info(texture.path());
    }
    texture.rendererHandle = up;
    texture.uploadedVersion = texture.version();
    uploads_.push_back(up);
    if (uploads_.size() > 2 * uploadsAtPrune_ + 64) {
        std::erase_if(uploads_, [](const auto& weak) { return weak.expired(); });
        uploadsAtPrune_ = uploads_.size();
    }
    return up;
}

// Pixels in memory as a texture in the upload format.
void Renderer::UploadPixels(const ImageData& image, Uploaded& up) const {
    bool sane = image.width > 0 && image.height > 0 &&
                image.rgba.size() == size_t(image.width) * size_t(image.height) * 4;
    const Uint32 format = UploadFormat();
    const bool converted = format != SDL_PIXELFORMAT_RGBA32;
    up.texture = sane ? SDL_CreateTexture(sdl_, format,
                                          converted ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                          image.width, image.height)
                      : nullptr;
    if (up.texture && !converted) SDL_UpdateTexture(up.texture, nullptr, image.rgba.data(), image.width * 4);
    if (up.texture && converted) Convert(image, up.texture, format);
    up.opaque = sane && IsOpaque(image);
}

void Renderer::LoadFilesAhead(const Scene& scene) {
    // Without threads a deferred job would wait for a taker that never asks it.
    if (Sprites::DecodeLaunch() != std::launch::async) return;
    using Pixels = std::promise<std::optional<ImageData>>;
    std::vector<std::pair<std::string, Pixels>> files;
    for (const Graphic* graphic : Canvas::GraphicsInDrawOrder(scene)) {
        if (graphic->kind() != Graphic::Kind::Image) continue;
        const Sprite* sprite = static_cast<const Image*>(graphic)->sprite.value().get();
        Texture* texture = sprite ? sprite->texture.get() : nullptr;
        if (!texture || texture->path().empty() || texture->image() || texture->HasPending()) continue;
        auto up = std::static_pointer_cast<Uploaded>(texture->rendererHandle);
        if (up && up->owner == id_) continue;
        Pixels pixels;
        texture->SetPending(pixels.get_future(), /*fileCopy=*/true);
        files.emplace_back(texture->path(), std::move(pixels));
    }
    // A few threads, each with its share: one per small file costs more to start than to decode.
    constexpr size_t kThreads = 4;
    const size_t jobs = std::min(kThreads, files.size());
    for (size_t j = 0; j < jobs; ++j) {
        std::vector<std::pair<std::string, Pixels>> share;
        for (size_t i = j; i < files.size(); i += jobs) share.push_back(std::move(files[i]));
        fileLoaders_.emplace_back([share = std::move(share)]() mutable {
            for (auto& [path, pixels] : share) {
                // A file that fails is loaded (and its failure logged) the usual way.
                std::string error;
                auto bytes = Resources::ReadFile(path);
                pixels.set_value(bytes ? Images::TryDecode(*bytes, error) : std::nullopt);
            }
        });
    }
}

// A picture file as a texture in the upload format, as art made in memory is.
SDL_Texture* Renderer::LoadFile(const std::string& path) const {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    const Uint32 format = UploadFormat();
    SDL_Surface* converted = loaded->format->format == format ? loaded : SDL_ConvertSurfaceFormat(loaded, format, 0);
    SDL_Texture* texture = converted ? SDL_CreateTextureFromSurface(sdl_, converted) : nullptr;
    if (converted != loaded) SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
    return texture;
}

// On SDL's software renderer, art blended onto a target with the same order
// of colour channels takes a fast path, several times quicker than the
// general one (a window is usually XRGB, the pixels come as RGBA).
Uint32 Renderer::UploadFormat() const {
    if (!software_) return SDL_PIXELFORMAT_RGBA32;
    SDL_Window* window = SDL_RenderGetWindow(sdl_);
    const Uint32 target = window ? SDL_GetWindowPixelFormat(window) : targetFormat_;
    if (target == SDL_PIXELFORMAT_RGB888 || target == SDL_PIXELFORMAT_ARGB8888) return SDL_PIXELFORMAT_ARGB8888;
    return SDL_PIXELFORMAT_RGBA32;
}

// The RGBA pixels written straight into the texture in its own format.
void Renderer::Convert(const ImageData& image, SDL_Texture* texture, Uint32 format) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4, format,
                      pixels, pitch);
    SDL_UnlockTexture(texture);
}

void Renderer::ReleaseUnused() {
    // What the last frame showed is kept: the scaled copies of the art on
    // screen, its labels and the backdrop's image (pixels, no texture). A new deal asks
    // for this: dropping them redrew the whole window and scaled every card
    // again. Whatever was released changes the next frame's quads, so the
    // areas it covered are drawn again.
    list_.ReleaseScaledCopiesOffScreen();
    // The frame built last may hold the only references; it is rebuilt before the next draw.
    list_.Clear(output_, clear_);
    kept_ = {};
    building_ = {};
    submittedAny_ = false;
    needsRedraw_ = true;
    text_->ReleaseUnused();
    Sprites::ReleaseUnused();
    std::erase_if(uploads_, [](const auto& weak) { return weak.expired(); });
}

void Renderer::InstallUnloadHook() {
    unloadHookOwner = this;
    Resources::SetUnloadHook([this] { ReleaseUnused(); });
}

}  // namespace engine
