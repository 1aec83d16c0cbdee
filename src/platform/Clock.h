#pragma once
#include <chrono>

namespace engine {

// Where the frame loop gets its frame time from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call returns 0).
    virtual double Tick() = 0;
};

// Wall time from the steady clock.
class RealClock : public Clock {
public:
    double Tick() override;

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

// Advances only when told: tests and headless runs step frames exactly.
class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Tick() override { return step_; }
    void SetStep(double step) { step_ = step; }
    double step() const { return step_; }

private:
    double step_;
};

}  // namespace engine
