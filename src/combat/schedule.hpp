#pragma once
// The 23 systems of a fight and the order they run in, one dispatch per logic step.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/ecs/dispatcher.hpp"

namespace combat {

// The systems registered under their names and dependencies, not yet built.
platform::ecs::DispatcherBuilder schedule();

// A world with fewer live entities than this runs every system on the calling thread: the
// hand-offs to the pool cost more than running the few systems of a stage side by side saves
// (measured with bench/combat_bench on fights of 2 to 1,000 units).
inline constexpr std::size_t kParallelFrom = 4096;

// The encounter's dispatcher, with default_workers() workers; the pool serves worlds from
// kParallelFrom live entities on.
platform::ecs::Dispatcher build_dispatcher();
platform::ecs::Dispatcher build_dispatcher(unsigned workers);

// The most workers HARROWMEREFEN_WORKERS may ask for.
inline constexpr unsigned kMaxWorkers = 256;

// HARROWMEREFEN_WORKERS when set (a whole number from 1 to kMaxWorkers; anything else is a
// fatal stop), else the number of logical processors. The variable is read at the first call
// only, which start-up makes before the window opens: every fight of the run gets that size.
unsigned default_workers();

// The pool size a HARROWMEREFEN_WORKERS value asks for: a whole number from 1 to kMaxWorkers,
// anything else a fatal stop naming the value; no value: the number of logical processors this
// process may run on.
unsigned workers_from(std::optional<std::string_view> setting);

}  // namespace combat
