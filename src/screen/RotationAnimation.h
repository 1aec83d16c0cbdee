/*
 * Declares a component that runs one routine for each assigned image, turning it a step every
 * frame until disabled.
 */
#pragma once
#include "platform/Component.h"
#include "platform/Routine.h"

namespace klondike {

// Turns spinner images forever while shown.
class RotationAnimation : public engine::Component {
public:
    engine::Node* ClockWise = nullptr;
    engine::Node* AntiClockWise = nullptr;
    // Degrees per second: at 50 a full turn takes 7.2 s.
    float speed = 50.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Spin(engine::Node* target, float direction);
};

}  // namespace klondike
