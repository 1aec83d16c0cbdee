#pragma once
#include <optional>

#include "platform/RealTimeLoop.h"

namespace engine {

// A RealTimeLoop host on a virtual clock, for runs without a window: time
// moves only when told (Advance) or when the loop sleeps or paces, and the
// next event arrives at a time set in advance (ExpectEventIn). The loop then
// sleeps, wakes for what is due and catches up exactly as it would in a
// window, without waiting. Nothing is drawn.
class VirtualTimeHost : public RealTimeLoop::Host {
public:
    explicit VirtualTimeHost(double refreshInterval = 1.0 / 60.0) : interval_(refreshInterval) {}

    void Advance(double seconds) { now_ += seconds; }
    // An event arrives this many seconds from now: a sleep ends there.
    void ExpectEventIn(double seconds) { arrival_ = now_ + seconds; }
    // The expected event's time has come (it is then forgotten by ClearEvent).
    bool EventArrived() const { return arrival_ && now_ >= *arrival_; }
    void ClearEvent() { arrival_.reset(); }

    double Now() override { return now_; }
    void WaitForEvent(double seconds) override;
    void PollEvents() override {}
    bool EventsQueued() override { return false; }
    bool Present(const Scene&) override { return false; }
    bool RedrawRequested() override { return false; }
    bool PresentWaitsForRefresh() override { return false; }
    void Delay(double seconds) override { now_ += seconds; }
    double RefreshInterval() override { return interval_; }
    bool QuitRequested() override { return false; }

private:
    double interval_;
    double now_ = 0.0;
    std::optional<double> arrival_;
};

}  // namespace engine
