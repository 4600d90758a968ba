#pragma once
// Pacing of present where vertical sync is not to be had: frames are shown in slots of one
// period (1/60 s), so that the frame loop sleeps instead of spinning.

#include <algorithm>

namespace platform::framework::graphics {

class FramePacer {
public:
    explicit FramePacer(double period) : period_(period) {}

    // Seconds to sleep, at time `now`, until the next slot. A frame that comes late by up to
    // one period keeps the slot rhythm; one later than that starts a new rhythm at `now`.
    double delay(double now) {
        if (!started_) {
            started_ = true;
            next_ = now + period_;
            return 0.0;
        }
        const double wait = next_ - now;
        if (wait > 0.0) {
            next_ += period_;
            return std::min(wait, period_);
        }
        next_ = -wait > period_ ? now + period_ : next_ + period_;
        return 0.0;
    }

private:
    double period_;
    bool started_ = false;
    double next_ = 0.0;
};

}  // namespace platform::framework::graphics
