#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

// One frame's geometry, ready for SDL: textured or flat quads in drawing
// order, merged into one SDL_RenderGeometry call per run of quads that share
// a texture. It keeps the textures it refers to alive until it is cleared,
// and a signature of everything it would draw, so an unchanged frame can be
// told apart without drawing it.
class DrawList {
public:
    // Starts a new frame for a target of this size, cleared to this colour.
    void Clear(glm::ivec2 outputSize, SDL_Color clearColor);
    // Adds a quad (lower left, upper left, upper right, lower right, in SDL
    // pixels). texture may be null for a flat colour; serial names the
    // texture's pixels in the signature (an address may be reused).
    void AddQuad(const std::shared_ptr<void>& keepAlive, SDL_Texture* texture, uint64_t serial,
                 const std::array<SDL_Vertex, 4>& quad);
    // Clears the target and draws the quads; does not present.
    void Submit(SDL_Renderer* renderer) const;
    // SDL's software renderer fills and copies rectangles several times
    // faster than it rasterises triangles, and filters only copies: on it,
    // upright quads are drawn as rectangles.
    void SetPreferRectangles(bool prefer) { preferRectangles_ = prefer; }

    uint64_t Signature() const { return hash_; }
    size_t quadCount() const { return quads_; }
    size_t batchCount() const { return batches_.size(); }

    // A number no texture upload has had before, for signatures.
    static uint64_t NewSerial();

private:
    struct Batch {
        SDL_Texture* texture;
        std::shared_ptr<void> keepAlive;
        size_t firstVertex, vertexCount;
        size_t firstIndex, indexCount;
    };
    void Mix(const void* bytes, size_t size);
    void SubmitBatch(SDL_Renderer* renderer, const Batch& batch) const;
    bool DrawAsRectangle(SDL_Renderer* renderer, const Batch& batch, const SDL_Vertex* quad, glm::ivec2 textureSize) const;

    glm::ivec2 size_{0};
    SDL_Color clear_{0, 0, 0, 255};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    size_t quads_ = 0;
    uint64_t hash_ = 0;
    bool preferRectangles_ = false;
};

}  // namespace engine
