#pragma once
#include <glm/glm.hpp>

namespace klondike {

// Easing and interpolation functions, all in single precision. The easing
// functions take (start, end, value) so any of them can stand in for another
// as a tween's AnimationDelegate.
class Mathfx {
public:
    static constexpr float PI = 3.1415927f;

    // Smooth at both ends: value² (3 − 2 value), clamped.
    static float Hermite(float start, float end, float value);
    // Eases out (slows down towards end), clamped.
    static float Sinerp(float start, float end, float value);
    // Eases in (starts slowly), clamped.
    static float Coserp(float start, float end, float value);
    // Overshoots end and springs back; value is clamped to 0..1 first.
    static float Berp(float start, float end, float value);
    // Plain linear interpolation; value is not clamped.
    static float Lerp(float start, float end, float value);
    // Linear interpolation of angles in degrees the short way round; not wrapped.
    static float Clerp(float start, float end, float value);
    // 0 at min, 1 at max, smooth between; 0 when min equals max.
    static float SmoothStep(float x, float min, float max);
    // Nearest point to point on the infinite line; lineStart when the line is a point.
    static glm::vec3 NearestPoint(glm::vec3 lineStart, glm::vec3 lineEnd, glm::vec3 point);
    // Nearest point to point on the segment lineStart..lineEnd.
    static glm::vec3 NearestPointStrict(glm::vec3 lineStart, glm::vec3 lineEnd, glm::vec3 point);
    // A decaying bounce: 0 at x = 1.
    static float Bounce(float x);
    // True when val lies strictly within range of about.
    static bool Approx(float val, float about, float range);
    static bool Approx(glm::vec3 val, glm::vec3 about, float range);

    // Clamps without assuming min ≤ max (min wins when they cross).
    static float Clamp(float value, float min, float max);
    // a + (b − a) × clamp(w, 0, 1).
    static float ClampedLerp(float a, float b, float w);
};

}  // namespace klondike
