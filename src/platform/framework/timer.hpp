#pragma once
// The frame timer: each frame's tick adds the frame's time to an update residual, and the
// fixed-rate update check takes whole update periods out of it.

#include <cstdint>
#include <functional>

namespace platform::framework {

class Timer {
public:
    // Seconds on a monotonic clock; injectable so that tests can drive time by hand.
    using Clock = std::function<double()>;

    Timer();  // the steady clock
    explicit Timer(Clock clock);

    // Starts a new frame: the time since the previous tick goes into the residual.
    void tick();
    // True when more than one period of 1/rate seconds is in the residual; that period is
    // then taken out of it.
    bool check_update_time(std::uint32_t rate);
    // Seconds since the timer (and so the context) was made.
    double time_since_start() const;
    // The time the last tick added.
    double delta() const { return delta_; }
    double residual() const { return residual_; }

private:
    Clock clock_;
    double start_;
    double last_tick_;
    double delta_ = 0.0;
    double residual_ = 0.0;
};

}  // namespace platform::framework
