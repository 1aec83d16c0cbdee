/*
 * Runs the life of particles held in particles_, whose nodes hang under the emitter's own node.
 * Update first moves the existing ones, drops the dead, then lets EmitOverTime turn elapsed time
 * into new ones through Emit and EmitOne. Play and Stop only switch that timed emission; Emit
 * works regardless of it. Advance and EmitOne both hand over to Apply, which writes a particle's
 * state to its node and image.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace engine {

// Replaces the generator, so a SetSeed made before this runs has no effect.
void ParticleSystem::Awake() { generator_ = Random::ClockSeeded(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDestroy() {
    // The particle nodes are our node's children and go with it.
    particles_.clear();
    emitting_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::SelfAndChildSystems(bool withChildren) {
    if (!withChildren) return {this};
    return node()->GetComponentsInChildren<ParticleSystem>(false);
}

// Restarts the duration and the fractional budget even in mid-play; particles already out stay.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildSystems(withChildren)) {
        system->emitting_ = true;
        system->emitTime_ = 0;
        system->emitBudget_ = 0;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildSystems(withChildren)) system->emitting_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : SelfAndChildSystems(withChildren)) {
        Scene* s = system->scene();
        for (auto& p : system->particles_)
            if (Node* n = p.node.Get(); n && s) s->Destroy(n);
        system->particles_.clear();
    }
}

// Can be less than particles_.size(): nodes removed from outside keep their entry until the next
// Update.
int ParticleSystem::particleCount() const {
    return int(std::count_if(particles_.begin(), particles_.end(),
                             [](const Particle& p) { return p.node && !p.node->IsDestroyed(); }));
}

// What exceeds maxParticles is dropped, not owed: with 395 entries and a limit of 400, Emit(10)
// makes 5.
void ParticleSystem::Emit(int count) {
    if (!node() || !scene()) return;
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

// An empty range takes no draw, so setting spin to 0, say, shifts the later draws of a seeded run.
float ParticleSystem::RandomRange(float min, float max) {
    if (max <= min) return min;
    return UniformFloat(generator_, min, max);
}

void ParticleSystem::EmitOne() {
    Particle p;
    // Only the direction's angle counts, not its length: (0, 1) is 90 degrees, so a coneAngle of
    // 35 gives headings from 55 to 125.
    float axis = std::atan2(direction.y, direction.x);
    float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    float heading = axis + RandomRange(-spread, spread);
    float speed = RandomRange(speedMin, speedMax);
    p.velocity = glm::vec2(std::cos(heading), std::sin(heading)) * speed;
    // The floor keeps Apply from dividing by zero.
    p.lifetime = std::max(0.01f, RandomRange(lifetimeMin, lifetimeMax));
    p.angle = RandomRange(0.0f, 360.0f);
    p.angularVelocity = RandomRange(-spin, spin);

    auto built = std::make_unique<Node>("Particle");
    built->SetSizeDelta({startSize, startSize});
    auto* image = built->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;  // particles never catch a tap meant for the table
    p.image = image;
    p.node = node()->AddChild(std::move(built));
    Apply(p);
    particles_.push_back(std::move(p));
}

void ParticleSystem::EmitOverTime(float dt) {
    if (!emitting_) return;
    float active = dt;
    if (!loop) {
        // Only the part of this frame that lies inside the play's duration emits.
        active = std::clamp(duration - emitTime_, 0.0f, dt);
    }
    emitTime_ += dt;
    // The fraction is carried between frames: at 30 per second and frames of 0.02 s the budget
    // goes 0.6, then 1.2, which emits one and keeps 0.2.
    emitBudget_ += active * std::max(0.0f, rateOverTime);
    int whole = int(emitBudget_);
    emitBudget_ -= float(whole);
    Emit(whole);
    if (!loop && emitTime_ >= duration) emitting_ = false;
}

bool ParticleSystem::Advance(Particle& p, float dt) {
    p.age += dt;
    if (p.age >= p.lifetime) return false;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.angularVelocity * dt;
    Apply(p);
    return true;
}

// Works from the emitter's present color and endScale, so changing them also alters particles in
// flight. Halfway through life an endScale of 0.2 gives scale 0.6 and half the alpha.
void ParticleSystem::Apply(Particle& p) {
    Node* n = p.node.Get();
    if (!n) return;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    n->SetLocalPosition({p.position, 0});
    n->SetLocalEulerAngles({0, 0, p.angle});
    float scale = 1.0f + (endScale - 1.0f) * t;
    n->SetLocalScale({scale, scale, 1});
    p.image->color = {color.r, color.g, color.b, color.a * (1.0f - t)};
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime;
    Scene* s = scene();
    // Particles first, so the ones born below start their flight next frame at the origin.
    for (auto& p : particles_) {
        if (!p.node || p.node->IsDestroyed()) {  // removed from outside
            p.node.Reset();
            continue;
        }
        if (!Advance(p, dt)) {
            s->Destroy(p.node.Get());
            p.node.Reset();
        }
    }
    // Erasing waits until the loop is done, and comes before emission so that freed places count
    // towards maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return !p.node; }),
                     particles_.end());
    EmitOverTime(dt);
}

}  // namespace engine
