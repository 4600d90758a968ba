#include "platform/framework/x_display.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::framework::x_display {

namespace {

// Runs `call` with standard error caught in memory (never a pipe, which a long reason would
// fill), then writes what was caught on standard error and tells whether anything was. Only
// for a call that never ends the process. Where standard error cannot be caught, the call
// runs as it is and counts as silent.
template <class Call>
bool speaks_on_standard_error(Call&& call) {
    std::fflush(stderr);
    // Standard error first: when it is not open, the memory file would take its number.
    const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int caught = saved < 0 ? -1 : ::memfd_create("standard error", MFD_CLOEXEC);
    const bool catching = caught >= 0 && ::dup2(caught, STDERR_FILENO) >= 0;
    call();
    if (catching) ::dup2(saved, STDERR_FILENO);
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; catching && (n = ::pread(caught, buffer, sizeof buffer, at)) > 0; at += n) {
        std::fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
    }
    for (const int fd : {saved, caught}) {
        if (fd >= 0) ::close(fd);
    }
    return at > 0;
}

}  // namespace

XTry try_x_display() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return {};
    int screen = 0;
    xcb_connection_t* c = nullptr;
    const bool spoke = speaks_on_standard_error([&] { c = xcb_connect(nullptr, &screen); });
    std::shared_ptr<void> connection(
        c, [](void* held) { xcb_disconnect(static_cast<xcb_connection_t*>(held)); });
    switch (xcb_connection_has_error(c)) {
        case 0:
            return {XDisplay::Accepts, screen, std::move(connection)};
        case XCB_CONN_CLOSED_PARSE_ERR:
            return {XDisplay::Unreadable, screen, nullptr};
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return {XDisplay::NoScreen, screen, nullptr};
        default:
            return {spoke ? XDisplay::Refuses : XDisplay::Silent, screen, nullptr};
    }
}

}  // namespace platform::framework::x_display
