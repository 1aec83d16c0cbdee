#pragma once
#include <cstdint>

namespace engine {

// Frame time as the game reads it. The frame loop writes these; during
// FixedUpdate deltaTime reads as the fixed step.
struct Time {
    static inline float deltaTime = 0.0f;          // scaled seconds since the previous frame
    static inline float unscaledDeltaTime = 0.0f;  // wall seconds since the previous frame, capped
    static inline float time = 0.0f;               // scaled seconds since the start
    static inline float unscaledTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline std::int64_t frameCount = 0;

    static constexpr float kMaxFrameTime = 0.1f;

    // Back to the state of a fresh run (tests, restart).
    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
        fixedDeltaTime = 0.02f;
        timeScale = 1.0f;
        frameCount = 0;
    }
};

}  // namespace engine
