#pragma once
// The 23 systems of a fight and the order they run in, one dispatch per logic step.

#include <optional>
#include <string_view>

#include "platform/ecs/dispatcher.hpp"

namespace combat {

// The systems registered under their names and dependencies, not yet built.
platform::ecs::DispatcherBuilder schedule();

// The encounter's dispatcher, with default_workers() workers.
platform::ecs::Dispatcher build_dispatcher();
platform::ecs::Dispatcher build_dispatcher(unsigned workers);

// HARROWMEREFEN_WORKERS when set (a whole number from 1 up; anything else is a fatal stop),
// else the number of logical processors.
unsigned default_workers();

// The pool size a HARROWMEREFEN_WORKERS value asks for: a whole number from 1 up, anything else
// a fatal stop naming the value; no value: the number of logical processors this process may
// run on.
unsigned workers_from(std::optional<std::string_view> setting);

}  // namespace combat
