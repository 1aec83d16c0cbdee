#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Sprite.h"
#include "platform/Weak.h"

namespace engine {

class Image;
class Node;

// A simple 2D particle emitter. Each particle is a child node of the
// emitter's node carrying an Image of `sprite`, so the renderer draws it like
// any other image and it moves, scales and fades with the emitter's tree.
// Particles live in the emitter's local units: they fly out from the node's
// origin inside a cone around `direction`, fall under `gravity`, fade their
// alpha to zero and shrink towards `endScale`, and are destroyed through
// Scene::Destroy when their lifetime is over.
//
// Randomness comes from the emitter's own generator, seeded from
// Random::ClockSeeded() at creation (reproducible under a run seed) or from
// SetSeed, so drawing particles never disturbs the shared deal generator.
class ParticleSystem : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1, 1, 1, 1};
    float startSize = 32.0f;             // the particle image's side, local units
    float endScale = 0.2f;               // scale reached at the end of a particle's life
    float lifetimeMin = 0.8f, lifetimeMax = 1.4f;  // seconds of scaled time
    float speedMin = 400.0f, speedMax = 900.0f;    // local units per second
    glm::vec2 direction{0, 1};           // the cone's axis
    float coneAngle = 35.0f;             // half-angle of the cone, degrees
    glm::vec2 gravity{0, -900.0f};       // local units per second squared
    float spin = 180.0f;                 // maximum turn speed either way, degrees per second
    bool loop = false;                   // keep emitting while playing
    float rateOverTime = 30.0f;          // particles per second while emitting
    float duration = 1.0f;               // emission time of one non-looping play
    int maxParticles = 400;              // emission beyond this many live particles is dropped
    bool playOnAwake = false;            // Play each time the emitter is switched on

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Emits count particles now, whether playing or not.
    void Emit(int count);
    // Starts emitting at rateOverTime (forever while loop is on, else for duration).
    void Play(bool withChildren = true);
    // Stops emitting; particles already out finish their life.
    void Stop(bool withChildren = true);
    // Removes every live particle now.
    void Clear(bool withChildren = true);

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const;
    void SetSeed(std::uint32_t seed) { generator_.seed(seed); }

private:
    struct Particle {
        Weak<Node> node;
        Image* image = nullptr;
        glm::vec2 position{0};
        glm::vec2 velocity{0};
        float angle = 0, angularVelocity = 0;
        float age = 0, lifetime = 1;
    };

    std::vector<ParticleSystem*> SelfAndChildSystems(bool withChildren);
    void EmitOne();
    void EmitOverTime(float dt);
    // Advances one particle; false when its life is over.
    bool Advance(Particle& p, float dt);
    void Apply(Particle& p);
    float RandomRange(float min, float max);

    std::vector<Particle> particles_;
    std::mt19937 generator_;
    bool emitting_ = false;
    float emitTime_ = 0;     // seconds since Play
    float emitBudget_ = 0;   // fractional particles owed by the rate
};

}  // namespace engine
