/*
 * Turns each call into pointer events queued under this object's touch id, which ties a press to
 * its moves and release.
 */
#include "platform/SimulatedPointer.h"

#include "platform/Input.h"

namespace engine {

void SimulatedPointer::Press(glm::vec2 position) { Input::Push({PointerEvent::Kind::Down, position, touchId_}); }

void SimulatedPointer::MoveTo(glm::vec2 position) { Input::Push({PointerEvent::Kind::Move, position, touchId_}); }

void SimulatedPointer::Release(glm::vec2 position) { Input::Push({PointerEvent::Kind::Up, position, touchId_}); }

void SimulatedPointer::Tap(glm::vec2 position) {
    Press(position);
    Release(position);
}

}  // namespace engine
