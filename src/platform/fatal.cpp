#include "platform/fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {
std::mutex& fatal_mutex() {
    static std::mutex m;
    return m;
}

[[noreturn]] void stop(std::string_view text) {
    // Never released: a second fatal on another thread waits here until the process is gone.
    fatal_mutex().lock();
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // No static destructors or atexit handlers: other threads may still be running.
    std::_Exit(kFatalExitCode);
}
}  // namespace

void fatal(std::string_view message) { stop(message); }

void fatal_with_form(std::string_view message, std::string_view debug_form) {
    std::string text(message);
    text += ": ";
    text += debug_form;
    stop(text);
}

}  // namespace platform
