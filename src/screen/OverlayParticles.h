/*
 * Offers particle bursts and continuous emission as static calls, so a caller needs no reference
 * to the scene's components.
 */
#pragma once
#include <glm/glm.hpp>

#include "platform/Weak.h"

namespace klondike {

class ParticlesDisplayer;
class ParticlesPlayer;

// Static front of the particle overlay.
class OverlayParticles {
public:
    static void ShowParticles(int count);
    static void ShowParticles(int count, glm::vec3 pos);
    static void ShowContinuousParticles();
    static void ShowContinuousParticles(glm::vec3 pos);
    static void StopContinuousParticles();

private:
    static void IntializeCheck();
    // Weak, because these statics outlive the scene that owns the two components.
    static inline engine::Weak<ParticlesPlayer> player;
    static inline engine::Weak<ParticlesDisplayer> displayer;
};

}  // namespace klondike
