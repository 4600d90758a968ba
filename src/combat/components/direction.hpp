#pragma once
// The two walking axes and the facing of a unit.
//
// A facing is an i8: -1 faces left, 1 faces right. The axes are stored signed in one byte;
// -1 is left (or up), 0 the centre, 1 right (or down).

#include <cstdint>
#include <string>

#include "platform/named_enum.hpp"

namespace combat::components::direction {

// Debug forms: "Left" for -1, "Centre" for 0, "Right" for anything else.
struct XAxis : platform::NamedEnum<XAxis> {
    enum Value : std::int8_t { Left = -1, Centre = 0, Right = 1 };
    static constexpr platform::EnumNames<Value, 3> kNames{
        "XAxis", {"Left", "Centre", "Right"}, Left, Right};

    constexpr XAxis() = default;
    constexpr XAxis(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    Value value = Centre;
};

// Debug forms: "Up" for -1, "Centre" for 0, "Down" for anything else.
struct YAxis : platform::NamedEnum<YAxis> {
    enum Value : std::int8_t { Up = -1, Centre = 0, Down = 1 };
    static constexpr platform::EnumNames<Value, 3> kNames{
        "YAxis", {"Up", "Centre", "Down"}, Up, Down};

    constexpr YAxis() = default;
    constexpr YAxis(Value v) : value(v) {}
    constexpr operator Value() const { return value; }

    Value value = Centre;
};

// The side a facing looks to: -1 gives Left, 1 gives Right. Any other value is a broken
// world and stops the program.
XAxis facing_to_x_axis(std::int8_t facing);

}  // namespace combat::components::direction
