/*
 * Computes eased and linear interpolation, nearest points on lines and tolerance tests, all
 * without stored state. Three easings shape a weight and pass it to ClampedLerp, while the
 * nearest-point pair shares LineDirection and its zero length for a degenerate line.
 */
#include "motion/Mathfx.h"

#include <cmath>

namespace klondike {

namespace {
// Below this length a direction has no usable unit vector.
constexpr float kMinDirectionLength = 1e-5f;

// The unit direction of the line and its full length; length 0 when degenerate.
void LineDirection(glm::vec3 lineStart, glm::vec3 lineEnd, glm::vec3& direction, float& length) {
    glm::vec3 full = lineEnd - lineStart;
    length = glm::length(full);
    direction = length > kMinDirectionLength ? full / length : glm::vec3(0.0f);
    // Set to exactly 0 so that callers can test for a degenerate line with ==, and before any
    // division by the zero direction's dot product.
    if (length <= kMinDirectionLength) length = 0.0f;
}
}  // namespace

float Mathfx::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathfx::ClampedLerp(float a, float b, float w) { return a + (b - a) * Clamp(w, 0.0f, 1.0f); }

float Mathfx::Hermite(float start, float end, float value) {
    // The clamp acts on the eased weight, not on value. At value 0.5 the weight is 0.25 * 2 = 0.5,
    // the midpoint.
    return ClampedLerp(start, end, value * value * (3.0f - 2.0f * value));
}

float Mathfx::Sinerp(float start, float end, float value) {
    return ClampedLerp(start, end, std::sin(value * PI * 0.5f));
}

float Mathfx::Coserp(float start, float end, float value) {
    return ClampedLerp(start, end, 1.0f - std::cos(value * PI * 0.5f));
}

float Mathfx::Berp(float start, float end, float value) {
    // Clamping first keeps 1 - v from going negative, where pow with the exponent 2.2 would give
    // NaN. At v = 1 the wobble is 0 and the result is end.
    float v = Clamp(value, 0.0f, 1.0f);
    float wobble = std::sin(PI * v * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f);
    return start + (end - start) * ((1.0f + 1.2f * (1.0f - v)) * (v + wobble));
}

float Mathfx::Lerp(float start, float end, float value) { return (1.0f - value) * start + value * end; }

float Mathfx::Clerp(float start, float end, float value) {
    float d = end - start;
    // From 350 to 10, d is -340, so the result is 350 + 20 * value and ends at 370, not 10.
    if (d < -180.0f) return start + ((360.0f - start) + end) * value;
    if (d > 180.0f) return start - ((360.0f - end) + start) * value;
    return start + d * value;
}

float Mathfx::SmoothStep(float x, float min, float max) {
    if (max == min) return 0.0f;  // no interval to step across; avoids 0/0
    float u = (Clamp(x, min, max) - min) / (max - min);
    return 3.0f * u * u - 2.0f * u * u * u;
}

glm::vec3 Mathfx::NearestPoint(glm::vec3 lineStart, glm::vec3 lineEnd, glm::vec3 point) {
    glm::vec3 d;
    float length;
    LineDirection(lineStart, lineEnd, d, length);
    if (length == 0.0f) return lineStart;
    float s = glm::dot(point - lineStart, d) / glm::dot(d, d);
    return lineStart + s * d;
}

glm::vec3 Mathfx::NearestPointStrict(glm::vec3 lineStart, glm::vec3 lineEnd, glm::vec3 point) {
    glm::vec3 d;
    float length;
    LineDirection(lineStart, lineEnd, d, length);
    if (length == 0.0f) return lineStart;
    float s = glm::dot(point - lineStart, d) / glm::dot(d, d);
    // As d has unit length, s is a distance along the line. For a segment from x = 0 to 10 and a
    // point at x = 14, s is 14 and is cut to 10, the segment's end.
    return lineStart + Clamp(s, 0.0f, length) * d;
}

float Mathfx::Bounce(float x) {
    return std::abs(std::sin(6.28f * (x + 1.0f) * (x + 1.0f)) * (1.0f - x));
}

bool Mathfx::Approx(float val, float about, float range) { return std::abs(val - about) < range; }

bool Mathfx::Approx(glm::vec3 val, glm::vec3 about, float range) {
    glm::vec3 diff = val - about;
    return glm::dot(diff, diff) < range * range;
}

}  // namespace klondike
