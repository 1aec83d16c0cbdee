#pragma once
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/DrawList.h"
#include "platform/TextCache.h"

namespace engine {

class Image;
struct ImageData;
class Node;
class Scene;
struct Sprite;
class Text;
class Texture;

// Draws a scene into an SDL renderer: every graphic in Canvas's drawing
// order, each image as the quad its world transform gives (rotation about y
// narrows it, a negative scale mirrors it), tinted by its colour times the
// group faders' alpha. Drawing is split in two so that an unchanged frame can
// be skipped: Prepare builds the frame and tells whether it differs from the
// last one submitted; Submit draws it. Uploaded textures are cached in each
// Texture's rendererHandle.
class Renderer {
public:
    // The SDL renderer is not owned and must outlive this object.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds what the scene shows now; true when it differs from the frame
    // last submitted (or nothing was submitted yet).
    bool Prepare(const Scene& scene);
    // The answer of the last Prepare.
    bool NeedsRedraw() const { return needsRedraw_; }
    // Clears the target and draws what Prepare built; does not present.
    void Submit();
    // Prepare and Submit.
    void Draw(const Scene& scene);

    void SetClearColor(glm::vec4 color);
    // On a target that keeps its pixels (a software window surface, a
    // surface in memory), Submit draws only the areas that changed.
    void SetPartialRedraw(bool partial) { list_.SetPartialRedraw(partial); }
    // See DrawList::SetCopyOpaqueInteriors (on by default).
    void SetCopyOpaqueInteriors(bool on) { list_.SetCopyOpaqueInteriors(on); }
    // See DrawList::SetSkipHidden (on by default).
    void SetSkipHidden(bool on) { list_.SetSkipHidden(on); }
    // The pixel format of a target in memory (a window's is known).
    void SetTargetFormat(Uint32 format) {
        targetFormat_ = format;
        list_.SetTargetFormat(format);
    }
    // The target lost its pixels (exposed, resized): the next Submit draws everything.
    void Invalidate() { list_.Invalidate(); }
    // The target areas the last Submit drew.
    const std::vector<SDL_Rect>& damage() const { return list_.damage(); }
    // Drops cached labels and textures nobody else uses; the next frame is
    // drawn again where they were.
    void ReleaseUnused();
    // Makes Resources::UnloadUnusedAssets call ReleaseUnused on this renderer.
    void InstallUnloadHook();

    SDL_Renderer* sdl() const { return sdl_; }
    glm::ivec2 OutputSize() const;
    TextCache& textCache() { return *text_; }
    const DrawList& drawList() const { return list_; }

    static constexpr const char* kTextureFailedLine = "Renderer: could not load a texture";

private:
    struct Uploaded;
    struct GridCells;

    void AddImage(const Image& image, const Node& node, const glm::mat4& world, SDL_Color color);
    void AddTiles(const Sprite& sprite, const Node& node, const glm::mat4& world, SDL_Color color,
                  const std::shared_ptr<Uploaded>& up);
    void AddText(const Text& text, const Node& node, const glm::mat4& world, SDL_Color color);
    void AddGrid(const GridCells& grid, const glm::mat4& world, SDL_Color color,
                 const std::shared_ptr<void>& keep, SDL_Texture* texture, uint64_t serial, bool snap = false,
                 bool opaque = false);
    std::shared_ptr<Uploaded> Resolve(Texture& texture);
    std::shared_ptr<Uploaded> Upload(Texture& texture);
    Uint32 UploadFormat() const;
    static void Convert(const ImageData& image, SDL_Texture* texture, Uint32 format);
    SDL_FPoint ToTarget(glm::vec3 world) const;
    float GroupAlpha(const Node* node);

    SDL_Renderer* sdl_;
    uint64_t id_;
    std::shared_ptr<bool> alive_;
    std::vector<std::weak_ptr<Uploaded>> uploads_;
    size_t uploadsAtPrune_ = 0;
    std::unique_ptr<TextCache> text_;
    DrawList list_;
    // Group alpha by node, good while no fader's alpha and nothing in the
    // tree changed (the stamp of both when it was started).
    std::unordered_map<const Node*, float> groupAlpha_;
    std::pair<uint64_t, uint64_t> groupAlphaStamp_{0, 0};
    glm::ivec2 output_{0};
    SDL_Color clear_{0, 0, 0, 255};
    bool software_ = false;
    Uint32 targetFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    bool needsRedraw_ = true;
    bool submittedAny_ = false;
    uint64_t submitted_ = 0;
};

}  // namespace engine
