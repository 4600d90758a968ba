#pragma once
// The two walking axes and the facing of a unit.
//
// A facing is an i8: -1 faces left, 1 faces right. The axes are stored signed in one byte;
// -1 is left (or up), 0 the centre, 1 right (or down).

#include <cstdint>
#include <string>

namespace combat::components::direction {

struct XAxis {
    enum Value : std::int8_t { Left = -1, Centre = 0, Right = 1 };

    constexpr XAxis() = default;
    constexpr XAxis(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    // "Left" for -1, "Centre" for 0, "Right" for anything else.
    std::string debug_form() const;

    Value value = Centre;
};

struct YAxis {
    enum Value : std::int8_t { Up = -1, Centre = 0, Down = 1 };

    constexpr YAxis() = default;
    constexpr YAxis(Value v) : value(v) {}
    constexpr operator Value() const { return value; }
    // "Up" for -1, "Centre" for 0, "Down" for anything else.
    std::string debug_form() const;

    Value value = Centre;
};

// The side a facing looks to: -1 gives Left, 1 gives Right. Any other value is a broken
// world and stops the program.
XAxis facing_to_x_axis(std::int8_t facing);

}  // namespace combat::components::direction
