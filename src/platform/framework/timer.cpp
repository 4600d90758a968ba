/*
 * Implements the frame timer over an injectable clock, the steady clock in seconds by default;
 * each tick feeds the residual that check_update_time drains one period at a time.
 */
#include "platform/framework/timer.hpp"

#include <chrono>

namespace platform::framework {

namespace {
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Timer::Timer() : Timer(Clock(steady_seconds)) {}

// clock_ is declared before start_, so it is set before start_ reads it.
Timer::Timer(Clock clock) : clock_(std::move(clock)), start_(clock_()), last_tick_(start_) {}

void Timer::tick() {
    const double now = clock_();
    delta_ = now - last_tick_;
    last_tick_ = now;
    residual_ += delta_;
}

bool Timer::check_update_time(std::uint32_t rate) {
    // A rate of zero never updates and never divides by zero.
    if (rate == 0) return false;
    const double period = 1.0 / static_cast<double>(rate);
    // Strictly greater: at rate 60, a residual of exactly 1/60 waits for the next tick.
    if (residual_ > period) {
        residual_ -= period;
        return true;
    }
    return false;
}

double Timer::time_since_start() const { return clock_() - start_; }

}  // namespace platform::framework
