#pragma once
// The fight's random numbers: rolls from 0 to 99 (both included), from a generator that
// belongs to the running thread and is seeded from the operating system on its first roll,
// so rolls drawn on different workers never interfere and are not reproducible across runs.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace combat::random {

std::uint32_t roll();

// For tests: while one lives, roll() on the thread that made it returns `values` in order,
// starting over after the last, and leaves the thread's generator alone.
class ScriptedRolls {
public:
    explicit ScriptedRolls(std::vector<std::uint32_t> values);
    ~ScriptedRolls();
    ScriptedRolls(const ScriptedRolls&) = delete;
    ScriptedRolls& operator=(const ScriptedRolls&) = delete;

    // How many rolls have been drawn from the script.
    std::size_t drawn() const { return drawn_; }

private:
    friend std::uint32_t roll();
    std::uint32_t next();

    std::vector<std::uint32_t> values_;
    std::size_t drawn_ = 0;
    ScriptedRolls* outer_;
};

}  // namespace combat::random
