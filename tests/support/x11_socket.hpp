#pragma once
// A stand-in display's socket: the abstract local name "/tmp/.X11-unix/X<number>" of a free
// display number, where the X library looks first; and a stand-in server that takes every
// connection at a listening socket and does to it what it is given.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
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

// Waits up to `wait_ms` for a client's opening request and reads it. A server that hangs up
// reads it first: hanging up before it is written would leave the client's write to a closed
// socket (SIGPIPE), which no server that takes connections does.
inline void read_opening(int client, int wait_ms = 1000) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) != 1) return;
    char request[4096];
    static_cast<void>(::read(client, request, sizeof request));
}

// A server on a thread of its own: every connection taken at the listening socket is served
// by `serve`, one after another, then closed. It closes the socket when it ends.
class StandInServer {
public:
    // At the abstract socket of the first free display number from `from` on.
    StandInServer(int from, std::function<void(int client)> serve)
        : StandInServer(listen_at_free_display(from), std::move(serve)) {}
    // At `listened`: a listening socket and the display number it stands for.
    StandInServer(std::pair<int, int> listened, std::function<void(int client)> serve)
        : serve_(std::move(serve)), fd_(listened.first), number_(listened.second) {
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) != 1) continue;
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) continue;
                serve_(client);
                ::close(client);
            }
        });
    }
    ~StandInServer() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    bool ok() const { return fd_ >= 0; }
    int number() const { return number_; }
    std::string display() const { return ":" + std::to_string(number_); }

private:
    std::function<void(int)> serve_;
    int fd_;
    int number_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace test_support
