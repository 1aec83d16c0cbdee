/*
 * Declares the component through which OverlayParticles emits, in bursts or continuously.
 */
#pragma once
#include "platform/Component.h"
#include "platform/ParticleSystem.h"

namespace klondike {

// The celebration's particle emitter.
class ParticlesPlayer : public engine::Component {
public:
    // If left null, Awake looks for one in the node's children.
    engine::ParticleSystem* particles = nullptr;
    void Awake() override;
    void ShowParticles(int count);
    void StartContinuousEmission();
    void StopEmission();
};

}  // namespace klondike
