/*
 * Drives a particle system for single bursts or for emission that lasts until it is stopped;
 * without a system each call does nothing.
 */
#include "screen/ParticlesPlayer.h"

#include "platform/Node.h"

namespace klondike {

void ParticlesPlayer::Awake() {
    if (!particles) particles = node()->GetComponentInChildren<engine::ParticleSystem>(true);
}

void ParticlesPlayer::ShowParticles(int count) {
    if (particles) particles->Emit(count);
}

void ParticlesPlayer::StartContinuousEmission() {
    if (!particles) return;
    // Looping is set before Play, so that the emission does not end by itself.
    for (auto* system : particles->node()->GetComponentsInChildren<engine::ParticleSystem>(false))
        system->loop = true;
    particles->Play(true);
}

void ParticlesPlayer::StopEmission() {
    if (!particles) return;
    // Clears the loop flags that StartContinuousEmission set, which would otherwise stay on.
    for (auto* system : particles->node()->GetComponentsInChildren<engine::ParticleSystem>(true))
        system->loop = false;
    // Particles already out finish their life.
    particles->Stop(true);
}

}  // namespace klondike
