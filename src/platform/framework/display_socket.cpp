#include "platform/framework/display_socket.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::framework::display_socket {

namespace {

constexpr int kX11TcpPort = 6000;
// How long a TCP connection is waited for.
constexpr int kConnectWaitMs = 250;
// How long an X server's reply is waited for: one that just refused the X library replies to
// the next client too, if late on a loaded machine.
constexpr int kReplyWaitMs = 1000;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::optional<int> parse_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A socket that closes itself.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A local socket: never waits. A server whose queue of waiting clients is full (EAGAIN)
// does not answer yet.
Socket connect_local(std::string_view where, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // the abstract name after a NUL byte
    if (where.empty() || offset + where.size() >= sizeof address.sun_path) return Socket(-1);
    std::memcpy(address.sun_path + offset, where.data(), where.size());
    // A file's name ends in its NUL byte; an abstract name is its bytes alone.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               where.size() + (abstract ? 0 : 1));
    Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return s;
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        return Socket(-1);
    }
    return s;
}

Socket connect_tcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return Socket(-1);
    Socket connected(-1);
    for (const addrinfo* a = found; a != nullptr && connected.fd() < 0; a = a->ai_next) {
        Socket s(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (s.fd() < 0) continue;
        bool done = ::connect(s.fd(), a->ai_addr, a->ai_addrlen) == 0;
        if (!done && errno == EINPROGRESS) {
            pollfd p{s.fd(), POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            done = ::poll(&p, 1, kConnectWaitMs) == 1 &&
                   ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (done) connected = std::move(s);
    }
    ::freeaddrinfo(found);
    return connected;
}

// A connected, non-blocking socket, or one whose fd is negative.
Socket connect_to(const Address& address) {
    switch (address.kind) {
        case Address::Kind::Path:
            return connect_local(address.where, false);
        case Address::Kind::Abstract:
            return connect_local(address.where, true);
        case Address::Kind::Tcp:
            return connect_tcp(address.where, address.port);
    }
    return Socket(-1);
}

}  // namespace

std::vector<Address> x11_addresses(std::string_view name) {
    if (name.starts_with('/')) return {{Address::Kind::Path, std::string(name)}};
    std::string_view protocol;
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) {
        protocol = name.substr(0, slash);
        name.remove_prefix(slash + 1);
    }
    const auto colon = name.rfind(':');
    if (colon == std::string_view::npos) return {};
    std::string_view host = name.substr(0, colon);
    if (host.ends_with(':')) return {};  // DECnet, which the X library no longer speaks
    if (host.size() >= 2 && host.starts_with('[') && host.ends_with(']')) {
        host = host.substr(1, host.size() - 2);
    }
    std::string_view number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));  // less the screen
    const std::optional<int> display = parse_number(number);
    if (!display || *display > 65535 - kX11TcpPort) return {};
    const bool local = protocol.empty() ? host.empty() || host == "unix" : protocol == "unix";
    if (local) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(*display);
        std::vector<Address> local_sockets = {{Address::Kind::Abstract, path},
                                              {Address::Kind::Path, path}};
        if (protocol.empty() && host.empty()) {
            local_sockets.push_back({Address::Kind::Tcp, "localhost", kX11TcpPort + *display});
        }
        return local_sockets;
    }
    // A protocol other than "unix" with no host names nothing the library connects to.
    if (host.empty()) return {};
    return {{Address::Kind::Tcp, std::string(host), kX11TcpPort + *display}};
}

std::optional<Address> wayland_address(std::string_view name, std::string_view runtime_dir) {
    if (name.empty()) return std::nullopt;
    if (name.starts_with('/')) return Address{Address::Kind::Path, std::string(name)};
    if (runtime_dir.empty()) return std::nullopt;
    return Address{Address::Kind::Path, std::string(runtime_dir) + "/" + std::string(name)};
}

bool answers(const Address& address) { return connect_to(address).fd() >= 0; }

XAnswer x_server_answer(const Address& address) {
    const Socket s = connect_to(address);
    if (s.fd() < 0) return XAnswer::None;
    // The opening of a connection, least significant byte first: protocol version 0.0 and no
    // authorization. Servers compare the version before anything else and refuse it.
    constexpr std::array<std::uint8_t, 12> opening = {'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (::send(s.fd(), opening.data(), opening.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(opening.size())) {
        return XAnswer::HangsUp;
    }
    pollfd p{s.fd(), POLLIN, 0};
    if (::poll(&p, 1, kReplyWaitMs) != 1) return XAnswer::HangsUp;
    std::uint8_t status = 0;
    return ::recv(s.fd(), &status, 1, 0) == 1 ? XAnswer::Replies : XAnswer::HangsUp;
}

XTry try_x_display() {
    const std::string_view name = environment("DISPLAY");
    if (name.empty()) return {XDisplay::NotNamed, nullptr};
    // The library reads DISPLAY itself, as it does for SDL, and checks the screen it names.
    int screen = 0;
    std::shared_ptr<void> connection(xcb_connect(nullptr, &screen), [](void* c) {
        xcb_disconnect(static_cast<xcb_connection_t*>(c));
    });
    switch (xcb_connection_has_error(static_cast<xcb_connection_t*>(connection.get()))) {
        case 0:
            return {XDisplay::Accepts, std::move(connection)};
        case XCB_CONN_CLOSED_PARSE_ERR:
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return {XDisplay::Unreadable, nullptr};
        default:
            break;
    }
    connection.reset();
    // The library could not get through: whether anything is there, and whether it said a word.
    for (const Address& a : x11_addresses(name)) {
        switch (x_server_answer(a)) {
            case XAnswer::None:
                continue;
            case XAnswer::HangsUp:
                return {XDisplay::HangsUp, nullptr};
            case XAnswer::Replies:
                return {XDisplay::Refuses, nullptr};
        }
    }
    return {XDisplay::NoAnswer, nullptr};
}

bool wayland_display_answers() {
    const auto wayland =
        wayland_address(environment("WAYLAND_DISPLAY"), environment("XDG_RUNTIME_DIR"));
    return wayland && answers(*wayland);
}

}  // namespace platform::framework::display_socket
