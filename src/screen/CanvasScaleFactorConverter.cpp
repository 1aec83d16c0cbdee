/*
 * Multiplies or divides a value by the scale factor of the canvas tagged GameCanvas, read anew on
 * each call. Both conversions first let CheckIfCanvasIsEmpty find and cache the canvas, and give 0
 * when there is none.
 */
#include "screen/CanvasScaleFactorConverter.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace klondike {

float CanvasScaleFactorConverter::MultiplyByScaleFactor(float value) {
    if (CheckIfCanvasIsEmpty()) return 0.0f;
    return value * gameCanvas->scaleFactor();
}

float CanvasScaleFactorConverter::DivideByScaleFactor(float value) {
    if (CheckIfCanvasIsEmpty()) return 0.0f;
    float factor = gameCanvas->scaleFactor();
    // A factor of 0 gives 0 instead of an infinite result.
    return factor != 0.0f ? value / factor : 0.0f;
}

bool CanvasScaleFactorConverter::CheckIfCanvasIsEmpty() {
    // The cache is weak: a canvas destroyed with its scene is looked up afresh.
    if (gameCanvas) return false;
    engine::Scene* scene = engine::Scene::Current();
    engine::Node* node = scene ? scene->FindWithTag("GameCanvas") : nullptr;
    engine::Canvas* canvas = node ? node->GetComponent<engine::Canvas>() : nullptr;
    // Nothing is cached on a failure, so the next call searches again.
    if (!canvas) {
        engine::Log::Error("Empty canvas!");
        return true;
    }
    gameCanvas = canvas;
    return false;
}

}  // namespace klondike
