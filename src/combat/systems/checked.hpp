#pragma once
// Indexing that the fight's data must make valid: a miss is a broken data file that slipped
// past the load-time checks, and stops the program with the length and the index.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fatal.hpp"

namespace combat::systems::checked {

template <class V>
const auto& at(const V& v, std::uint64_t index) {
    if (index >= v.size()) {
        platform::fatal("index out of range: the len is " + std::to_string(v.size()) +
                        " but the index is " + std::to_string(index));
    }
    return v[static_cast<std::size_t>(index)];
}

// index + 1 ... taken modulo a walk row's length; an empty row is a division by zero.
inline std::uint64_t wrap(std::uint64_t value, std::size_t length) {
    if (length == 0) platform::fatal("attempt to calculate the remainder with a divisor of zero");
    return value % length;
}

}  // namespace combat::systems::checked
