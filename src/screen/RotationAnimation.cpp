#include "screen/RotationAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/Node.h"
#include "platform/Time.h"
#include "platform/Weak.h"

namespace klondike {

void RotationAnimation::OnEnable() {
    if (ClockWise) StartRoutine(Spin(ClockWise, 1.0f));
    if (AntiClockWise) StartRoutine(Spin(AntiClockWise, -1.0f));
}

// Deactivating the node ends the routines anyway; disabling only the
// component does not, so it is done here.
void RotationAnimation::OnDisable() { StopAllRoutines(); }

engine::Routine RotationAnimation::Spin(engine::Node* target, float direction) {
    engine::Weak<engine::Node> spinner(target);
    while (spinner) {
        float degrees = direction * speed * engine::Time::deltaTime;
        glm::quat step = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
        spinner->SetLocalRotation(spinner->localRotation() * step);
        co_await engine::NextFrame();
    }
}

}  // namespace klondike
