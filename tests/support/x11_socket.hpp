#pragma once
// A stand-in display's socket: the abstract local name "/tmp/.X11-unix/X<number>" of a free
// display number, where the X library looks first.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace test_support {

// The socket listened at and its display number, for the first free number from `from` on
// (of a hundred); {-1, 0} when none is free.
inline std::pair<int, int> listen_at_free_display(int from) {
    for (int number = from; number < from + 100; ++number) {
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server < 0) return {-1, 0};
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(server, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(server, 16) == 0) {
            return {server, number};
        }
        ::close(server);
    }
    return {-1, 0};
}

}  // namespace test_support
