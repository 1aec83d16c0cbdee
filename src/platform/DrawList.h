#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/OpaqueMiddle.h"

namespace engine {

// One frame's geometry, ready for SDL: textured or flat quads in drawing
// order, merged into one SDL_RenderGeometry call per run of quads that share
// a texture. It keeps the textures it refers to alive until it is cleared,
// and a signature of everything it would draw, so an unchanged frame can be
// told apart without drawing it.
//
// On a target that keeps its pixels between frames (partial redraw on), it
// compares each quad with the frame drawn before and draws only the areas
// where something changed: a clock tick redraws its label, a dragged card
// the strip it crossed. The quads at the bottom that make the backdrop (the
// table) are then drawn once into an image of the target's size, and a
// changed area starts as a copy from it instead of drawing them again.
// On SDL's software renderer an area is drawn from the top down in thought:
// what the opaque parts of a quad hide is left out of the quads below it.
class DrawList {
public:
    DrawList() = default;
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Starts a new frame for a target of this size, cleared to this colour.
    void Clear(glm::ivec2 outputSize, SDL_Color clearColor);
    // Adds a quad (lower left, upper left, upper right, lower right, in SDL
    // pixels). texture may be null for a flat colour; serial names the
    // texture's pixels in the signature (an address may be reused); an
    // opaque texture (no pixel see-through) is copied without blending where it is drawn untinted.
    void AddQuad(const std::shared_ptr<void>& keepAlive, SDL_Texture* texture, uint64_t serial,
                 const std::array<SDL_Vertex, 4>& quad, bool opaque = false);
    // The quads added so far are the backdrop: they seldom change. With
    // partial redraw on, they are kept drawn in an image of the target's size
    // once they stay the same for two frames in a row.
    void EndBackdrop();
    // Draws the quads (all of them, or with partial redraw on, those in the
    // areas that changed since the last Submit); does not present.
    void Submit(SDL_Renderer* renderer);
    // Draw only the changed areas; the target must keep its pixels between frames.
    void SetPartialRedraw(bool partial) { partial_ = partial; }
    // The next Submit draws everything (the target's pixels were lost).
    void Invalidate() { previousValid_ = false; }
    // The target areas the last Submit drew, in pixels.
    const std::vector<SDL_Rect>& damage() const { return damage_; }
    // Destroys the scaled copies of textures (before the SDL renderer goes).
    void ReleaseScaledCopies();
    // Destroys those of textures this frame does not show (before Clear).
    void ReleaseScaledCopiesOffScreen();
    size_t scaledCopyCount() const { return scaled_.size(); }
    // How many pieces of art (at one size each) have an opaque middle found.
    size_t opaqueInteriorCount() const;
    // Destroys the backdrop's image (before the SDL renderer goes).
    void ReleaseBackdrop();
    // The pixel format of a target that is not a window (a surface in
    // memory); the backdrop's image is kept only in the target's format.
    void SetTargetFormat(Uint32 format) { targetFormat_ = format; }
    // The last Submit copied the backdrop from its image.
    bool drewBackdropFromImage() const { return backdropUsed_; }
    // SDL's software renderer fills and copies rectangles several times
    // faster than it rasterises triangles, and filters only copies: on it,
    // upright quads are drawn as rectangles.
    void SetPreferRectangles(bool prefer) { preferRectangles_ = prefer; }
    // Art copied at its own size whose middle is opaque (a card with rounded
    // corners) has that middle copied without blending and only its edges
    // blended, and opaque art is copied unblended whole: the same pixels for
    // a fraction of the work. On by default; off, every copy is blended.
    void SetCopyOpaqueInteriors(bool on) { copyInteriors_ = on; }
    // On a renderer that prefers rectangles, what lies below the opaque
    // middle of art copied at its own size (or below opaque art or colour)
    // is not drawn: a pile of cards costs its top card and the corners of
    // the others, not every card whole. On by default.
    void SetSkipHidden(bool on) { skipHidden_ = on; }
    // The target pixels the last Submit wrote (copied, filled or blended; a
    // pixel drawn twice counts twice).
    long drawnPixels() const { return drawnPixels_; }

    uint64_t Signature() const { return hash_; }
    size_t quadCount() const { return quads_; }
    size_t batchCount() const { return batches_.size(); }

    // A number no texture upload has had before, for signatures.
    static uint64_t NewSerial();

private:
    struct Batch {
        SDL_Texture* texture;
        uint64_t serial;
        bool opaque;
        std::shared_ptr<void> keepAlive;
        size_t firstVertex, vertexCount;
        size_t firstIndex, indexCount;
    };
    // What a quad draws (its hash) and the target pixels it may touch.
    struct QuadRecord {
        uint64_t hash;
        SDL_Rect bounds;
        bool operator==(const QuadRecord& o) const { return hash == o.hash; }
    };
    // Card art drawn smaller than its pixels, scaled once to the drawn size:
    // a 1:1 copy then costs a fraction of a scaled, blended one.
    struct ScaledKey {
        uint64_t serial;
        int x, y, w, h, dstW, dstH;
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        uint64_t lastUsed = 0;
        OpaqueMiddle middle;  // of its pixels
        bool middleFound = false;
        // The same pixels in the target's format, for the middle: SDL copies
        // unblended between equal formats as plain rows, between others
        // (ARGB onto an XRGB window) pixel by pixel. Null: none.
        SDL_Texture* sameFormat = nullptr;
    };
    // The opaque middle of art copied at its own size (dstW, dstH are its size).
    struct Interior {
        OpaqueMiddle middle;
        uint64_t lastUsed = 0;
        bool found = false;  // false: seen once, not looked for yet
        SDL_Texture* sameFormat = nullptr;  // the art's pixels in the target's format, as ScaledCopy's
    };
    // How an upright quad is drawn this frame as a rectangle.
    struct RectDraw {
        SDL_Texture* texture = nullptr;  // null: a flat fill
        SDL_Rect from{};                 // the texture's pixels
        SDL_FRect dst{};                 // on whole pixels
        int flip = 0;
        SDL_Color color{};
        OpaqueMiddle middle;   // of from, copied unblended (empty: none)
        SDL_Texture* middleTexture = nullptr;  // the middle's pixels from (0, 0), where not texture's
        bool replace = false;  // opaque art or colour at full alpha: copied unblended whole
    };
    struct QuadPlan {
        enum class Kind : uint8_t { Unplanned, Triangles, Rectangle };
        Kind kind = Kind::Unplanned;
        RectDraw draw;
    };
    // A quad's visible pieces in the area being drawn: pieces_[first, first + count).
    struct Visible {
        uint32_t first = 0, count = 0;
    };
    void Mix(const void* bytes, size_t size);
    std::vector<SDL_Rect> ChangedAreas() const;
    void DrawAll(SDL_Renderer* renderer, const SDL_Rect* area, bool fromBackdrop);
    void DrawBatches(SDL_Renderer* renderer, size_t first, size_t end, const SDL_Rect* area);
    void FillClear(SDL_Renderer* renderer, const SDL_Rect* area);
    uint64_t BackdropHash() const;
    bool UpdateBackdrop(SDL_Renderer* renderer, bool whole);
    void SubmitBatch(SDL_Renderer* renderer, const Batch& batch, const SDL_Rect* area, bool culled);
    void DrawVisible(SDL_Renderer* renderer, const SDL_Rect& area, bool fromBackdrop);
    void FindVisible(SDL_Renderer* renderer, const SDL_Rect& area, size_t firstBatch);
    void AddOccluders(const QuadPlan& plan, const SDL_Rect& area);
    void CutOutOccluders(const SDL_Rect& rect, std::vector<SDL_Rect>& pieces);
    const QuadPlan& Plan(SDL_Renderer* renderer, const Batch& batch, size_t quad);
    bool PlanRect(SDL_Renderer* renderer, const Batch& batch, const SDL_Vertex* quad, RectDraw& draw);
    void DrawRect(SDL_Renderer* renderer, const RectDraw& draw, const Visible* visible);
    void CopyInPieces(SDL_Renderer* renderer, const RectDraw& draw, const Visible* visible);
    template <typename Each>
    void ForEachVisible(const SDL_Rect& target, const Visible* visible, Each each);
    void CountDrawn(const SDL_Rect& r);
    static SDL_Rect WholeRect(const SDL_FRect& r);
    static bool CopiedAtOwnSize(const RectDraw& draw);
    const ScaledCopy* Scaled(SDL_Renderer* renderer, const Batch& batch, const SDL_Rect& src, int w, int h);
    const Interior& UnscaledInterior(SDL_Renderer* renderer, const Batch& batch, const SDL_Rect& src);
    void TakeOwnership(SDL_Renderer* renderer);
    void DropStaleScaledCopies();
    void DropScaledCopiesWhere(const std::function<bool(const ScaledKey&, const ScaledCopy&)>& drop);
    static void DestroyTextures(SDL_Texture* first, SDL_Texture* second);
    void DropInteriorsWhere(const std::function<bool(const Interior&)>& drop);
    SDL_Texture* InTargetFormat(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h) const;
    Uint32 TargetFormat(SDL_Renderer* renderer) const;

    glm::ivec2 size_{0};
    SDL_Color clear_{0, 0, 0, 255};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    size_t quads_ = 0;
    uint64_t hash_ = 0;
    bool preferRectangles_ = false;

    std::vector<QuadRecord> records_;
    std::vector<QuadRecord> previous_;
    glm::ivec2 previousSize_{-1};
    SDL_Color previousClear_{0, 0, 0, 0};
    bool previousValid_ = false;
    bool partial_ = false;
    std::vector<SDL_Rect> damage_;

    size_t backdropQuads_ = 0;    // quads below the end of the backdrop
    size_t backdropBatches_ = 0;  // batches they make
    bool newBatch_ = false;       // the next quad starts a batch of its own
    SDL_Texture* backdrop_ = nullptr;  // the backdrop drawn, target-sized
    SDL_Renderer* backdropOwner_ = nullptr;
    uint64_t backdropDrawn_ = 0;     // BackdropHash of what backdrop_ holds
    uint64_t backdropLastSeen_ = 0;  // BackdropHash of the last Submit
    bool backdropUsed_ = false;
    bool drawingBackdrop_ = false;
    Uint32 targetFormat_ = SDL_PIXELFORMAT_UNKNOWN;

    std::map<ScaledKey, ScaledCopy> scaled_;
    std::map<ScaledKey, Interior> interiors_;
    bool copyInteriors_ = true;
    bool skipHidden_ = true;
    long drawnPixels_ = 0;
    SDL_Rect drawArea_{};  // the area being drawn (the whole target when none)
    // This frame's plans by quad, and the scratch of finding what is visible.
    std::vector<QuadPlan> plans_;
    QuadPlan backdropPlan_;
    std::vector<Visible> visible_;
    std::vector<SDL_Rect> pieces_, occluders_, work_, scratch_, unblended_, blended_;
    SDL_Renderer* scaledOwner_ = nullptr;
    uint64_t submits_ = 0;
};

}  // namespace engine
