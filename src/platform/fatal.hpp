#pragma once
// Fatal stops: the program's only way of giving up. Prints the message (and ": " plus the
// error's debug form) on standard error and ends the process with exit code 101.
// Safe to call from any thread; the first caller wins, later callers wait for the exit.

#include <string>
#include <string_view>

#include "platform/debug_form.hpp"

namespace platform {

inline constexpr int kFatalExitCode = 101;

[[noreturn]] void fatal(std::string_view message);
[[noreturn]] void fatal_with_form(std::string_view message, std::string_view debug_form);

template <class E>
[[noreturn]] void fatal(std::string_view message, const E& error) {
    fatal_with_form(message, debug::form(error));
}

}  // namespace platform
