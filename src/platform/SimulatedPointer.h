#pragma once
#include <glm/glm.hpp>

namespace engine {

// Pushes pointer events at scene positions into Input's queue, exactly as the
// window does; they are delivered in the next frame's input phase. Tests and
// the automation driver use it.
class SimulatedPointer {
public:
    explicit SimulatedPointer(int touchId = 0) : touchId_(touchId) {}

    void Press(glm::vec2 position);
    void MoveTo(glm::vec2 position);
    void Release(glm::vec2 position);
    // A press and a release together: both arrive in the same input phase,
    // press first, so one frame delivers a whole tap.
    void Tap(glm::vec2 position);

    int touchId() const { return touchId_; }

private:
    int touchId_;
};

}  // namespace engine
