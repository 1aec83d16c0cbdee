/*
 * Passes particle requests on to the scene's player, which emits, and its displayer, which places
 * the image. Each public call first runs IntializeCheck to fill the two cached references, and
 * only logs an error if either is still missing. The image is placed before the emission starts.
 */
#include "screen/OverlayParticles.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "screen/ParticlesDisplayer.h"
#include "screen/ParticlesPlayer.h"

namespace klondike {

namespace {
constexpr const char* kMissingLine = "OverlayParticles: no particle player or displayer in the scene";
}

void OverlayParticles::IntializeCheck() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    // The references are weak: one whose object was destroyed reads as empty and is searched for
    // again in the current scene.
    if (!player) player = scene->FindObjectOfType<ParticlesPlayer>();
    if (!displayer) displayer = scene->FindObjectOfType<ParticlesDisplayer>();
}

void OverlayParticles::ShowParticles(int count) {
    IntializeCheck();
    if (!player || !displayer) return engine::Log::Error(kMissingLine);
    // Undoes the move of an earlier call that gave a position.
    displayer->ResetPosition();
    player->ShowParticles(count);
}

void OverlayParticles::ShowParticles(int count, glm::vec3 pos) {
    IntializeCheck();
    if (!player || !displayer) return engine::Log::Error(kMissingLine);
    displayer->MoveToPosition(pos);
    player->ShowParticles(count);
}

void OverlayParticles::ShowContinuousParticles() {
    IntializeCheck();
    if (!player || !displayer) return engine::Log::Error(kMissingLine);
    displayer->ResetPosition();
    player->StartContinuousEmission();
}

void OverlayParticles::ShowContinuousParticles(glm::vec3 pos) {
    IntializeCheck();
    if (!player || !displayer) return engine::Log::Error(kMissingLine);
    displayer->MoveToPosition(pos);
    player->StartContinuousEmission();
}

void OverlayParticles::StopContinuousParticles() {
    IntializeCheck();
    if (!player || !displayer) return engine::Log::Error(kMissingLine);
    // Emission is stopped first, and only then does the image go back to its resting place.
    player->StopEmission();
    displayer->ResetPosition();
}

}  // namespace klondike
