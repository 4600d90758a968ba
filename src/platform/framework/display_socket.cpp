#include "platform/framework/display_socket.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform::framework::display_socket {

namespace {

constexpr int kX11TcpPort = 6000;
constexpr int kTcpWaitMs = 250;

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
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A local socket: never waits. A server whose queue of waiting clients is full (EAGAIN)
// does not answer yet.
bool local_answers(std::string_view where, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // the abstract name after a NUL byte
    if (where.empty() || offset + where.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, where.data(), where.size());
    // A file's name ends in its NUL byte; an abstract name is its bytes alone.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               where.size() + (abstract ? 0 : 1));
    const Socket s(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return false;
    return ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

bool tcp_answers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return false;
    bool answered = false;
    for (const addrinfo* a = found; a != nullptr && !answered; a = a->ai_next) {
        const Socket s(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (s.fd() < 0) continue;
        if (::connect(s.fd(), a->ai_addr, a->ai_addrlen) == 0) {
            answered = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{s.fd(), POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            answered = ::poll(&p, 1, kTcpWaitMs) == 1 &&
                       ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    ::freeaddrinfo(found);
    return answered;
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
        return {{Address::Kind::Abstract, path}, {Address::Kind::Path, path}};
    }
    return {{Address::Kind::Tcp, host.empty() ? "localhost" : std::string(host),
             kX11TcpPort + *display}};
}

std::optional<Address> wayland_address(std::string_view name, std::string_view runtime_dir) {
    if (name.empty()) return std::nullopt;
    if (name.starts_with('/')) return Address{Address::Kind::Path, std::string(name)};
    if (runtime_dir.empty()) return std::nullopt;
    return Address{Address::Kind::Path, std::string(runtime_dir) + "/" + std::string(name)};
}

bool answers(const Address& address) {
    switch (address.kind) {
        case Address::Kind::Path:
            return local_answers(address.where, false);
        case Address::Kind::Abstract:
            return local_answers(address.where, true);
        case Address::Kind::Tcp:
            return tcp_answers(address.where, address.port);
    }
    return false;
}

bool display_named() {
    return !environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty();
}

bool named_display_answers() {
    for (const Address& a : x11_addresses(environment("DISPLAY"))) {
        if (answers(a)) return true;
    }
    const auto wayland =
        wayland_address(environment("WAYLAND_DISPLAY"), environment("XDG_RUNTIME_DIR"));
    return wayland && answers(*wayland);
}

}  // namespace platform::framework::display_socket
