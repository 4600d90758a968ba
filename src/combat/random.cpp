/*
 * Serves the fight's 0 to 99 rolls from a per-thread Mersenne Twister, unless a ScriptedRolls made
 * on that thread is alive, in which case roll() takes the script's next value instead.
 */
#include "combat/random.hpp"

#include <array>
#include <random>
#include <utility>

#include "platform/fatal.hpp"

namespace combat::random {

namespace {

// The innermost live script on this thread; each script keeps the one it replaced, so they stack.
thread_local ScriptedRolls* scripted = nullptr;

std::mt19937 seeded_generator() {
    std::random_device device;
    std::array<std::uint32_t, 8> words{};
    for (auto& w : words) w = device();
    std::seed_seq seed(words.begin(), words.end());
    return std::mt19937(seed);
}

}  // namespace

std::uint32_t roll() {
    if (scripted != nullptr) [[unlikely]] {
        return scripted->next();
    }
    // Seeded on this thread's first unscripted roll only.
    thread_local std::mt19937 generator = seeded_generator();
    return std::uniform_int_distribution<std::uint32_t>(0, 99)(generator);
}

ScriptedRolls::ScriptedRolls(std::vector<std::uint32_t> values)
    : values_(std::move(values)), outer_(scripted) {
    if (values_.empty()) platform::fatal("a roll script needs at least one value");
    scripted = this;
}

// Restores the outer script, so nested scripts must end in reverse order of creation.
ScriptedRolls::~ScriptedRolls() { scripted = outer_; }

// Wraps round the list: with values {3, 7}, the third draw returns 3 again.
std::uint32_t ScriptedRolls::next() { return values_[drawn_++ % values_.size()]; }

}  // namespace combat::random
