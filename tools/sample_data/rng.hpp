// A small fixed-seed generator, so that scattered details are the same in every run.
#pragma once

#include <cstdint>

namespace sample_data {

class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // A number in [0, n).
    int below(int n) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
    }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::uint32_t state_;
};

}  // namespace sample_data
