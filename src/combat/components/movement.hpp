#pragma once
// Where a unit is, how it moves in this step, how it walks, and the player controls that
// steer it.

#include <cstdint>
#include <vector>

#include "files/movement.hpp"

namespace combat::components::movement {

// The control ids that player k (0 for player 1 up to 3 for player 4) owns in the control
// table: axis 2k (vertical), axis 2k + 1 (horizontal) and button k. The key bindings drive
// them, and a player's knight reads them through its Controller.
struct ControlIds {
    std::uint8_t x_axis = 0;  // horizontal
    std::uint8_t y_axis = 0;  // vertical
    std::uint8_t button = 0;

    friend bool operator==(ControlIds, ControlIds) = default;
};
constexpr ControlIds player_controls(std::uint8_t player) {
    return {static_cast<std::uint8_t>(2 * player + 1), static_cast<std::uint8_t>(2 * player),
            player};
}

struct Controller {
    std::int32_t x = 0;       // horizontal axis: -1 left, 0 none, 1 right
    std::int32_t y = 0;       // vertical axis: -1 up, 0 none, 1 down
    bool fire = false;        // the button is held
    std::uint8_t x_axis = 0;  // control ids of the player's axes and button
    std::uint8_t y_axis = 0;
    std::uint8_t button = 0;

    friend bool operator==(Controller, Controller) = default;
};

struct Position {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(Position, Position) = default;
};

// Pixels per logic step.
struct Velocity {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(Velocity, Velocity) = default;
};

// The unit kind's walking step tables: row r of x_steps serves the horizontal axis value
// r - 1, row r of y_steps the vertical one; `step` is the index in the walk cycle.
struct WalkingState {
    std::vector<std::vector<files::Vector>> x_steps;
    std::vector<std::vector<files::Vector>> y_steps;
    std::uint32_t step = 0;

    friend bool operator==(const WalkingState&, const WalkingState&) = default;
};

}  // namespace combat::components::movement
