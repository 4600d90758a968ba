/*
 * Turns a facing byte into its XAxis: -1 gives Left and 1 gives Right, while any other value, 0
 * included, goes to platform::fatal.
 */
#include "combat/components/direction.hpp"

#include "platform/fatal.hpp"

namespace combat::components::direction {

XAxis facing_to_x_axis(std::int8_t facing) {
    switch (facing) {
        case -1:
            return XAxis::Left;
        case 1:
            return XAxis::Right;
        default:
            platform::fatal("not a valid facing value, this should never happen");
    }
}

}  // namespace combat::components::direction
