#pragma once
// Whether anything answers at the display that DISPLAY or WAYLAND_DISPLAY names, told by
// connecting to the display's socket and hanging up at once. No display library is asked, so
// nothing is printed: a server that answers and then refuses the client (no authorization)
// is told from one that is not there (yet) without hearing the refusal twice.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::framework::display_socket {

// Where a display server listens.
struct Address {
    enum class Kind {
        Path,      // a local socket's file
        Abstract,  // a local socket's abstract name (Linux)
        Tcp,       // host and port
    };
    Kind kind;
    std::string where;  // the path, the abstract name or the host
    int port = 0;       // Tcp only

    friend bool operator==(const Address&, const Address&) = default;
};

// The sockets of an X display, in the order the X library tries them. `name` is DISPLAY's
// value: "[protocol/][host]:number[.screen]" or a socket's absolute path. A local display
// (no host, or "unix") listens at the abstract name and the file "/tmp/.X11-unix/X<number>",
// any other host at TCP port 6000 + number. Empty for a name that cannot be read.
std::vector<Address> x11_addresses(std::string_view name);

// The socket of a Wayland display: WAYLAND_DISPLAY's value `name` when it is an absolute path,
// else `name` in `runtime_dir` (XDG_RUNTIME_DIR). Nothing when neither says where.
std::optional<Address> wayland_address(std::string_view name, std::string_view runtime_dir);

// True when a connection to `address` is accepted (within a quarter of a second for TCP).
bool answers(const Address& address);

// True when DISPLAY or WAYLAND_DISPLAY names a display (is set and not empty).
bool display_named();

// True when some display named by DISPLAY or WAYLAND_DISPLAY answers at its socket.
bool named_display_answers();

}  // namespace platform::framework::display_socket
