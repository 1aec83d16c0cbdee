#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/Time.h"

namespace engine {

// What a suspended routine waits for. The scene's scheduler reads it.
struct RoutineWait {
    enum class Kind { None, Scaled, Unscaled, NextFrame, Until };
    Kind kind = Kind::None;
    float resumeAt = 0.0f;           // Scaled / Unscaled: the time to resume at
    std::int64_t suspendedFrame = 0; // every wait lasts at least until the next frame
    std::function<bool()> condition; // Until
};

// A routine spanning frames, written as a C++20 coroutine:
//
//   Routine Deal() { ...; co_await Wait(0.05f); ...; co_await NextFrame(); }
//
// Creating one runs nothing; Component::StartRoutine runs the body at once,
// inside the call, up to its first wait. One made and dropped never runs,
// hence [[nodiscard]].
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return bool(handle_); }
    // Hands the coroutine to the scheduler, which destroys it from then on.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine, for StopRoutine and IsRunning. Zero is none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        wait.suspendedFrame = Time::frameCount;
        h.promise().wait = std::move(wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (at least until the next frame).
inline detail::WaitAwaiter Wait(float seconds) {
    return {{RoutineWait::Kind::Scaled, Time::time + seconds, 0, {}}};
}
// Waits this many seconds of wall time, whatever the time scale.
inline detail::WaitAwaiter WaitUnscaled(float seconds) {
    return {{RoutineWait::Kind::Unscaled, Time::unscaledTime + seconds, 0, {}}};
}
// Waits for the next frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0f, 0, {}}}; }
// Waits, checking once a frame from the next frame on, until the condition holds.
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0f, 0, std::move(condition)}};
}

}  // namespace engine
