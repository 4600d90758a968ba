#pragma once
// Whether the displays that DISPLAY and WAYLAND_DISPLAY name can be reached, told without
// keeping standard error from anyone. The X display is asked through the X library's own
// connection call (libxcb), which reads the name and tries the transports exactly as the
// library that SDL uses does; when that fails, the display's sockets tell a server that is
// not there (yet) from one that hangs up without a word and from one that refuses. The
// Wayland display is asked at its socket.

#include <memory>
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
// value: "[protocol/][host]:number[.screen]" or a socket's absolute path. A local display (no
// host, or "unix") listens at the abstract name and the file "/tmp/.X11-unix/X<number>"; a
// name with neither host nor protocol falls back to TCP port 6000 + number on "localhost";
// any other host listens at that TCP port. Empty for a name that cannot be read.
std::vector<Address> x11_addresses(std::string_view name);

// The socket of a Wayland display: WAYLAND_DISPLAY's value `name` when it is an absolute path,
// else `name` in `runtime_dir` (XDG_RUNTIME_DIR). Nothing when neither says where.
std::optional<Address> wayland_address(std::string_view name, std::string_view runtime_dir);

// True when a connection to `address` is accepted (within a quarter of a second for TCP).
bool answers(const Address& address);

// What an X server at `address` does with a client that opens a connection.
enum class XAnswer {
    None,     // no connection is accepted
    HangsUp,  // the connection is taken and closed without a reply, or none comes within 1 s
    Replies,  // the server replies: it serves clients
};

// Opens a connection to `address` and sends the opening of an X connection in a protocol
// version that no server speaks: an X server replies at once with a refusal, without looking
// at any authorization and without keeping a client. Nothing is printed.
XAnswer x_server_answer(const Address& address);

// What became of the X library's try to reach the display that DISPLAY names.
enum class XDisplay {
    NotNamed,    // DISPLAY is not set, or empty
    Unreadable,  // the library cannot read the name, or the screen it names does not exist
    Accepts,     // the library connected and the server accepted it
    Refuses,     // the server replied and refused the library, which has said why
    HangsUp,     // something took the connection and hung up without a word (or not yet)
    NoAnswer,    // nothing answers at the display's sockets
};

// The outcome of one try at the X display.
struct XTry {
    XDisplay state = XDisplay::NotNamed;
    // The library's connection, while the display accepts it. A server that starts afresh
    // when its last client leaves (as Xvfb does) hangs up on clients meanwhile: held until the
    // next client has connected, it keeps the server from doing so in between.
    std::shared_ptr<void> connection;
};

// Asks the X display that DISPLAY names, once. A refusing server's reason is written on
// standard error by the X library, as it would be for any client of it.
XTry try_x_display();

// True when WAYLAND_DISPLAY names a display (is set and not empty) that answers at its socket.
bool wayland_display_answers();

}  // namespace platform::framework::display_socket
