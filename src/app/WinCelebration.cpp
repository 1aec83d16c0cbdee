#include "app/WinCelebration.h"

#include "platform/Node.h"
#include "screen/OverlayParticles.h"

namespace klondike {

void WinCelebration::OnEnable() { OverlayParticles::ShowContinuousParticles(); }

void WinCelebration::OnDisable() {
    // Tearing the scene down switches everything off; the emitter may be gone.
    if (node()->IsDestroyed()) return;
    OverlayParticles::StopContinuousParticles();
}

}  // namespace klondike
