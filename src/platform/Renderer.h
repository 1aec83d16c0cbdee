#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/DrawList.h"
#include "platform/TextCache.h"

namespace engine {

class Graphic;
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
//
// A frame is built whole only when something it was built from changed: the
// tree, a placement, the drawing order, a fader's alpha, a graphic's look
// (Look fields) or a texture's pixels. Otherwise the quads of the frame
// before are kept, and only the labels whose text changed are built again:
// a clock tick costs its label, not the table.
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
    // Drops cached labels the last frame did not show and textures nobody
    // else uses; the next frame is drawn again where they were.
    void ReleaseUnused();
    // Makes Resources::UnloadUnusedAssets call ReleaseUnused on this renderer.
    void InstallUnloadHook();

    SDL_Renderer* sdl() const { return sdl_; }
    glm::ivec2 OutputSize() const;
    TextCache& textCache() { return *text_; }
    const DrawList& drawList() const { return list_; }

    // Every frame that was kept (whole or but for its changed labels) is
    // built whole as well and the two compared; a difference is logged
    // (kKeptFrameDiffersLine) and counted. For tests: it costs a whole build.
    static void SetCheckKeptFrames(bool on) { checkKeptFrames_ = on; }
    // Kept frames that differed from the frame built whole, in checking.
    int64_t keptFrameMismatches() const { return keptMismatches_; }
    // How the frames were built since creation.
    struct BuildCounts {
        int64_t whole = 0;    // from every graphic
        int64_t labels = 0;   // kept but for the labels whose text changed
        int64_t kept = 0;     // kept as they were
    };
    const BuildCounts& buildCounts() const { return builds_; }

    static constexpr const char* kTextureFailedLine = "Renderer: could not load a texture";
    static constexpr const char* kKeptFrameDiffersLine = "Renderer: a kept frame differs from the scene";

private:
    struct Uploaded;
    struct GridCells;
    // What a frame was built from, as counts of changes.
    struct FrameStamp {
        const Scene* scene = nullptr;
        glm::ivec2 output{0};
        std::array<Uint8, 4> clear{};
        uint64_t structure = 0, placement = 0, drawOrder = 0, alpha = 0, look = 0, textures = 0;
        bool operator==(const FrameStamp&) const = default;
    };
    // A quad as it was added to the draw list.
    struct KeptQuad {
        std::shared_ptr<void> keepAlive;
        SDL_Texture* texture;
        uint64_t serial;
        std::array<SDL_Vertex, 4> quad;
        bool opaque;
    };
    // One graphic's part of a frame: quads [first, first + count).
    struct KeptGraphic {
        const Graphic* graphic;
        const Text* text;  // null for an image
        uint64_t textVersion;
        uint32_t first, count;
    };
    struct KeptFrame {
        FrameStamp stamp;
        uint64_t texts = 0;  // Text::TextStamp() as it was built
        std::vector<KeptGraphic> graphics;
        std::vector<KeptQuad> quads;
        size_t backdropEnd = SIZE_MAX;  // the graphic before which the backdrop ended
        bool usable = false;            // false: the next frame is built whole
        void Start(const FrameStamp& from);
    };

    FrameStamp StampNow(const Scene& scene) const;
    void BuildWhole(const Scene& scene, const FrameStamp& stamp);
    // Before the first frame: starts decoding, on worker threads, the files
    // of the pictures the scene shows that are not loaded yet (its icons and
    // panels), as each texture's pending pixels, which the frame then takes
    // in place of reading the files one after another.
    void LoadFilesAhead(const Scene& scene);
    void BuildChangedLabels();
    void CheckKept(const Scene& scene, const FrameStamp& stamp);
    void EndBackdrop();
    void AddGraphic(const Graphic& graphic);
    void AddQuad(const std::shared_ptr<void>& keepAlive, SDL_Texture* texture, uint64_t serial,
                 const std::array<SDL_Vertex, 4>& quad, bool opaque);

    void AddImage(const Image& image, const Node& node, const glm::mat4& world, SDL_Color color);
    void AddTiles(const Sprite& sprite, const Node& node, const glm::mat4& world, SDL_Color color,
                  const std::shared_ptr<Uploaded>& up);
    void AddText(const Text& text, const Node& node, const glm::mat4& world, SDL_Color color);
    void AddGrid(const GridCells& grid, const glm::mat4& world, SDL_Color color,
                 const std::shared_ptr<void>& keep, SDL_Texture* texture, uint64_t serial, bool snap = false,
                 bool opaque = false);
    std::shared_ptr<Uploaded> Resolve(Texture& texture);
    std::shared_ptr<Uploaded> Upload(Texture& texture);
    void UploadPixels(const ImageData& image, Uploaded& up) const;
    Uint32 UploadFormat() const;
    SDL_Texture* LoadFile(const std::string& path) const;
    static void Convert(const ImageData& image, SDL_Texture* texture, Uint32 format);
    SDL_FPoint ToTarget(glm::vec3 world) const;
    float GroupAlpha(const Node* node);

    SDL_Renderer* sdl_;
    uint64_t id_;
    std::shared_ptr<bool> alive_;
    std::vector<std::weak_ptr<Uploaded>> uploads_;
    size_t uploadsAtPrune_ = 0;
    std::vector<std::thread> fileLoaders_;  // LoadFilesAhead's, joined on destruction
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
    // The frame in the draw list, and the one being built from it.
    KeptFrame kept_, building_;
    BuildCounts builds_;
    int64_t keptMismatches_ = 0;
    static inline bool checkKeptFrames_ = false;
};

}  // namespace engine
