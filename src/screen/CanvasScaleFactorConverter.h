#pragma once
#include "platform/Canvas.h"
#include "platform/Weak.h"

namespace klondike {

// Converts between canvas units and scene units with the game canvas's factor.
class CanvasScaleFactorConverter {
public:
    static float MultiplyByScaleFactor(float value);
    static float DivideByScaleFactor(float value);

private:
    static bool CheckIfCanvasIsEmpty();
    static inline engine::Weak<engine::Canvas> gameCanvas;
};

}  // namespace klondike
