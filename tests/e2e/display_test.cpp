// The real program at the displays it may meet: one that answers starts at once, over any
// transport, and so does every start at a server that starts afresh between its clients;
// without one, with one that refuses it, or at a screen it lacks, it says so and ends, and
// what the display library says on the way reaches standard error, once. A server that goes
// away ends it with the library's line. An off-screen driver asked for by name runs the menu
// unseen in memory that stays flat.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/memory.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11_socket.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::listen_at_free_display;
using test_support::Process;
using test_support::read_opening;
using test_support::StandInServer;
using test_support::TempDir;

using test_support::kAddressSanitizer;

// The environment of a child with no way to a display and no driver asked for.
std::map<std::string, std::string> without_display() {
    return {{"DISPLAY", ""},         {"WAYLAND_DISPLAY", ""},          {"WAYLAND_SOCKET", ""},
            {"SDL_VIDEODRIVER", ""}, {"HARROWMEREFEN_SOURCE_DIR", ""}, {"XDG_RUNTIME_DIR", ""}};
}

// Resident memory of a running process in bytes (VmRSS), nothing once it has gone.
std::optional<std::uint64_t> resident_bytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            std::uint64_t kib = 0;
            if (status >> kib) return kib * 1024;
            return std::nullopt;
        }
        status.ignore(1 << 16, '\n');
    }
    return std::nullopt;
}

TEST(Display, WithoutOneTheProgramSaysSoInOneLineAndEnds) {
    TempDir cwd;
    TempDir runtime;  // a Wayland runtime folder with no compositor's socket in it
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* display;        // how the line names DISPLAY
        bool empty_driver = false;  // SDL_VIDEODRIVER set, to nothing
    };
    auto unreachable = without_display();
    unreachable["DISPLAY"] = ":9917";
    unreachable["XDG_RUNTIME_DIR"] = runtime.path().string();
    auto unreadable = without_display();
    unreadable["DISPLAY"] = "no display of any kind";
    auto empty_driver = without_display();
    empty_driver.erase("SDL_VIDEODRIVER");
    const Case cases[] = {
        {"nothing names a display", without_display(), "DISPLAY is not set"},
        {"DISPLAY names one that is not there", unreachable, "DISPLAY is \\\":9917\\\""},
        {"DISPLAY cannot be read", unreadable, "DISPLAY is \\\"no display of any kind\\\""},
        // As a shell's `export SDL_VIDEODRIVER=` leaves it: no driver asked for.
        {"SDL_VIDEODRIVER is set but empty", empty_driver, "DISPLAY is not set", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passed on through this process's environment, where an empty value stays set.
        if (c.empty_driver) ::setenv("SDL_VIDEODRIVER", "", 1);
        Process p(HM_EXECUTABLE, cwd.path(), c.env);
        if (c.empty_driver) ::unsetenv("SDL_VIDEODRIVER");
        ASSERT_EQ(p.wait(10s), 101) << p.err();
        const std::string err = p.err();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("the program could not go on: WindowError(\"no display to show the "
                            "window on (",
                            0),
                  0u)
            << err;
        EXPECT_NE(err.find(c.display), std::string::npos) << err;
        EXPECT_NE(err.find("WAYLAND_DISPLAY is not set"), std::string::npos) << err;
        EXPECT_EQ(p.out(), "");
    }
}

// A display that answers and refuses the program (it has no cookie for an X server that
// asks for one, as under sudo or with a stale cookie): the X library says why, once, and the
// program's line follows at once, without the second of waiting that a display where nothing
// answers gets; a Wayland display named beside it, whose socket is not there, changes neither.
TEST(Display, ADisplayThatRefusesTheProgramIsToldOnceAndAtOnce) {
    TempDir dir;
    TempDir runtime;  // a Wayland runtime folder with no compositor's socket in it
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < 32; ++i) cookie += "0123456789abcdef"[random() % 16];
    const std::string auth = (dir.path() / "auth").string();
    ASSERT_EQ(std::system(("xauth -q -f '" + auth + "' add :0 . " + cookie).c_str()), 0);
    // The server picks a free display number and writes it once it takes connections.
    const auto server_script =
        dir.write("xvfb", "#!/bin/sh\nexec Xvfb -displayfd 1 -auth '" + auth +
                              "' -nolisten tcp -screen 0 320x240x24\n");
    std::filesystem::permissions(server_script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    Process server(server_script, dir.path());
    ASSERT_TRUE(server.wait_for_lines(1, 30s)) << server.err();
    const std::string number = server.out().substr(0, server.out().find('\n'));

    struct Case {
        const char* name;
        const char* wayland;  // WAYLAND_DISPLAY
        const char* named;    // how the line names it
    };
    const Case cases[] = {
        {"no Wayland display named", "", "WAYLAND_DISPLAY is not set"},
        {"a Wayland display named whose socket is not there", "wayland-none",
         "WAYLAND_DISPLAY is \\\"wayland-none\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = without_display();
        env["DISPLAY"] = ":" + number;
        env["XAUTHORITY"] = "/nonexistent";
        env["WAYLAND_DISPLAY"] = c.wayland;
        env["XDG_RUNTIME_DIR"] = runtime.path().string();
        const auto started = std::chrono::steady_clock::now();
        Process p(HM_EXECUTABLE, dir.path(), env);
        ASSERT_EQ(p.wait(20s), 101) << p.err();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::printf("the refusal took %.3f s\n", took.count());

        const std::string err = p.err();
        const std::string refusal =
            "Authorization required, but no authorization protocol specified";
        const std::size_t first = err.find(refusal);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(refusal, first + 1), std::string::npos) << "more than one refusal:\n"
                                                                   << err;
        // After the library's words (and its empty line), ours: one line that names the display.
        const std::string ours = err.substr(err.find_first_not_of('\n', first + refusal.size()));
        EXPECT_EQ(ours.rfind("the program could not go on: WindowError(\"the display refused the "
                             "window (DISPLAY is \\\":" +
                                 number + "\\\", " + c.named + ")",
                             0),
                  0u)
            << err;
        EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 1) << err;
        EXPECT_EQ(p.out(), "");
        // A second of retries would be 10 more refusals; a loaded machine still starts and
        // stops the program well within this.
        EXPECT_LT(took.count(), 0.8);
    }

    server.signal(SIGTERM);
    EXPECT_TRUE(server.wait(10s));
}

// A display that takes the connection and hangs up without a word (a server too loaded to
// serve it yet): the library says nothing, so the program asks again within its second, then
// ends with its one line, as where nothing answers at all.
TEST(Display, ADisplayThatHangsUpSilentlyIsAskedAgainWithinASecond) {
    // A stand-in server at an abstract local socket of a free display number, where the X
    // library looks first.
    std::atomic<int> connections{0};
    const StandInServer server(5000, [&](int client) {
        ++connections;
        read_opening(client, 500);
    });
    ASSERT_TRUE(server.ok());
    const int number = server.number();

    TempDir cwd;
    auto env = without_display();
    env["DISPLAY"] = ":" + std::to_string(number);
    Process p(HM_EXECUTABLE, cwd.path(), env);
    const std::optional<int> code = p.wait(20s);
    ASSERT_EQ(code, 101) << p.err();
    const std::string err = p.err();
    EXPECT_EQ(err.rfind("the program could not go on: WindowError(\"no display to show the "
                        "window on (DISPLAY is \\\":" +
                            std::to_string(number) + "\\\"",
                        0),
              0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The library's first try and at least one more.
    EXPECT_GE(connections.load(), 2) << err;
}

// An Xvfb of its own, on a free display number, started with `options` ("-nolisten tcp" and the
// like) and stopped with the object.
class OwnXvfb {
public:
    OwnXvfb(const TempDir& dir, const std::string& options)
        : script_(dir.write(
              "xvfb-" + std::to_string(++started_),
              "#!/bin/sh\nexec Xvfb -displayfd 1 " + options + " -screen 0 320x240x24\n")) {
        std::filesystem::permissions(script_, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        server_.emplace(script_, dir.path());
        // The number is written once the server takes connections.
        if (server_->wait_for_lines(1, 30s)) {
            number_ = server_->out().substr(0, server_->out().find('\n'));
        }
    }
    ~OwnXvfb() { stop(SIGTERM); }
    OwnXvfb(const OwnXvfb&) = delete;
    OwnXvfb& operator=(const OwnXvfb&) = delete;

    // Empty when the server did not start.
    const std::string& number() const { return number_; }
    // Ends the server with `sig` and waits for it.
    void stop(int sig) {
        server_->signal(sig);
        static_cast<void>(server_->wait(10s));
    }
    std::string err() const { return server_->err(); }

private:
    static inline int started_ = 0;
    std::filesystem::path script_;
    std::optional<Process> server_;
    std::string number_;
};

// A connection to the socket file at `path`, or -1.
int connect_to_file(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

// Reads exactly `size` bytes within a second each; false when they do not come.
bool read_exactly(int fd, char* into, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) != 1) return false;
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(int fd, const char* from, std::size_t size) {
    for (std::size_t put = 0; put < size;) {
        const ssize_t n = ::send(fd, from + put, size - put, MSG_NOSIGNAL);
        if (n <= 0) return false;
        put += static_cast<std::size_t>(n);
    }
    return true;
}

// A free display number's TCP port on this machine (6000 + the number), listened at.
std::pair<int, int> listen_at_free_tcp_display(int from) {
    for (int number = from; number < from + 100; ++number) {
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server < 0) return {-1, 0};
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(server, 16) == 0) {
            return {server, number};
        }
        ::close(server);
    }
    return {-1, 0};
}

// A display over one transport: every connection taken at `listening` is passed on, both
// ways, to a real server's socket file. It notes when the first connection came.
class Relay {
public:
    Relay(int listening, std::string upstream)
        : listening_(listening), upstream_(std::move(upstream)) {
        accepting_ = std::thread([this] {
            while (!stop_) {
                pollfd p{listening_, POLLIN, 0};
                if (::poll(&p, 1, 20) != 1) continue;
                const int client = ::accept(listening_, nullptr, nullptr);
                if (client < 0) continue;
                {
                    const std::lock_guard lock(mutex_);
                    if (!first_) first_ = std::chrono::steady_clock::now();
                }
                pumps_.emplace_back([this, client] { pump(client); });
            }
        });
    }
    ~Relay() {
        stop_ = true;
        accepting_.join();
        for (std::thread& t : pumps_) t.join();
        ::close(listening_);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // When the first connection came (read once the program has started).
    std::optional<std::chrono::steady_clock::time_point> first() const {
        const std::lock_guard lock(mutex_);
        return first_;
    }

private:
    void pump(int client) {
        const int server = connect_to_file(upstream_);
        if (server >= 0) {
            char buffer[65536];
            bool open = true;
            while (open && !stop_) {
                pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
                if (::poll(p, 2, 50) <= 0) continue;
                for (int i = 0; i < 2 && open; ++i) {
                    if (p[i].revents == 0) continue;
                    const ssize_t n = ::read(p[i].fd, buffer, sizeof buffer);
                    open = n > 0 && write_all(p[1 - i].fd, buffer, static_cast<std::size_t>(n));
                }
            }
            ::close(server);
        }
        ::close(client);
    }

    int listening_;
    std::string upstream_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> first_;  // under mutex_
    std::vector<std::thread> pumps_;                              // the accepting thread's
    std::thread accepting_;
};

// A display that answers starts at once, over whichever transport its X library reaches it by:
// its first connection comes long before the second that a display where nothing answers yet
// is waited for. The displays are relays to an Xvfb of the test's own.
TEST(Display, ADisplayThatAnswersStartsAtOnceOverAnyTransport) {
    TempDir dir;
    const OwnXvfb real(dir, "-nolisten tcp");
    ASSERT_FALSE(real.number().empty()) << real.err();
    const std::string real_socket = "/tmp/.X11-unix/X" + real.number();
    struct Case {
        const char* name;
        bool tcp;
        const char* prefix;  // DISPLAY is this, then the display's number
    };
    const Case cases[] = {
        {"a local socket", false, ":"},
        // The X library falls back to TCP on this machine for a name without a host.
        {"TCP alone, named by number", true, ":"},
        {"TCP alone, named by host", true, "localhost:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [listening, number] =
            c.tcp ? listen_at_free_tcp_display(5300) : listen_at_free_display(5300);
        ASSERT_GE(listening, 0);
        std::optional<std::chrono::duration<double>> first;
        {
            const Relay relay(listening, real_socket);
            auto env = without_display();
            env["DISPLAY"] = c.prefix + std::to_string(number);
            const auto started = std::chrono::steady_clock::now();
            Process p(HM_EXECUTABLE, dir.path(), env);
            // The first line, the screen's rectangle, once the window is open.
            ASSERT_TRUE(p.wait_for_lines(1, 20s)) << p.err();
            EXPECT_EQ(p.out().rfind("Rect {", 0), 0u) << p.out() << p.err();
            if (relay.first()) first = *relay.first() - started;
            p.signal(SIGINT);
            EXPECT_EQ(p.wait(10s), 0) << p.err();
        }
        ASSERT_TRUE(first);
        std::printf("%s: the first connection after %.3f s\n", c.name, first->count());
        // A program that waited would come after a second; even a loaded machine starts it,
        // and reaches its window's start, well within this.
        EXPECT_LT(first->count(), 0.6);
    }
}

// A display that lacks the screen that DISPLAY names: the line says so, at once.
TEST(Display, AScreenThatTheDisplayLacksIsNamedInTheLine) {
    TempDir dir;
    const OwnXvfb real(dir, "-nolisten tcp");
    ASSERT_FALSE(real.number().empty()) << real.err();
    auto env = without_display();
    env["DISPLAY"] = ":" + real.number() + ".3";
    Process p(HM_EXECUTABLE, dir.path(), env);
    ASSERT_EQ(p.wait(20s), 101) << p.err();
    const std::string err = p.err();
    EXPECT_EQ(err.rfind("the program could not go on: WindowError(\"the display has no screen 3 "
                        "to show the window on (DISPLAY is \\\":" +
                            real.number() + ".3\\\", WAYLAND_DISPLAY is not set)",
                        0),
              0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Xvfb starts afresh whenever its last client leaves, as it does by default (under xvfb-run,
// too), and hangs up on whoever connects meanwhile, without a word. With two clients
// connecting and leaving over and over beside it, every one of many starts, one after
// another, starts.
TEST(Display, EveryStartStartsAtAServerThatStartsAfreshBetweenClients) {
    TempDir dir;
    const OwnXvfb real(dir, "-nolisten tcp");
    ASSERT_FALSE(real.number().empty()) << real.err();
    const auto clients_script =
        dir.write("clients", "#!/bin/sh\nwhile :; do xdpyinfo >/dev/null 2>&1; done\n");
    std::filesystem::permissions(clients_script, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    auto env = without_display();
    env["DISPLAY"] = ":" + real.number();
    const Process first_client(clients_script, dir.path(), env);
    const Process second_client(clients_script, dir.path(), env);
    const int starts = 120;
    int started = 0;
    std::string failures;
    for (int i = 0; i < starts; ++i) {
        Process p(HM_EXECUTABLE, dir.path(), env);
        // The first line, the screen's rectangle, once the window is open.
        const bool window = p.wait_for_lines(1, 20s) && p.out().rfind("Rect {", 0) == 0;
        p.signal(SIGINT);
        const std::optional<int> code = p.wait(10s);
        if (window && code == 0) {
            ++started;
        } else {
            failures += "start " + std::to_string(i + 1) + ", exit code " +
                        (code ? std::to_string(*code) : "none") + ": " + p.err() + "\n";
        }
    }
    std::printf("%d of %d starts started\n", started, starts);
    EXPECT_EQ(started, starts) << failures;
}

// A server that goes away while the program runs, shut down or killed: the program ends with
// the X library's own line on standard error and its exit code, never by a silent signal.
TEST(Display, AServerThatGoesAwayEndsTheProgramWithTheLibrarysLine) {
    for (const int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        OwnXvfb real(dir, "-nolisten tcp");
        ASSERT_FALSE(real.number().empty()) << real.err();
        auto env = without_display();
        env["DISPLAY"] = ":" + real.number();
        Process p(HM_EXECUTABLE, dir.path(), env);
        // Both start lines: the window is open and the menu about to be drawn.
        ASSERT_TRUE(p.wait_for_lines(2, 20s)) << p.err();
        real.stop(sig);
        const std::optional<int> code = p.wait(20s);
        ASSERT_TRUE(code) << p.err();
        EXPECT_EQ(*code, 1) << p.err();
        const std::string err = p.err();
        const bool libraries_line =
            err.find("X connection to :" + real.number() + " broken") != std::string::npos ||
            err.find("XIO:") != std::string::npos;
        EXPECT_TRUE(libraries_line) << err;
    }
}

// The X server goes away right after it has set the connection up (a server shut down while
// the program starts): whatever the X library says on standard error reaches it, and when the
// library leaves the process running, our line follows.
TEST(Display, ADisplayThatHangsUpAfterTheSetUpLeavesTheLibrarysWordsOnStandardError) {
    TempDir dir;
    const OwnXvfb real(dir, "-nolisten tcp");
    ASSERT_FALSE(real.number().empty()) << real.err();
    const std::string real_socket = "/tmp/.X11-unix/X" + real.number();
    // A stand-in that passes each client's opening to the real server and its reply back, and
    // then hangs up on both.
    std::atomic<int> set_ups{0};
    const StandInServer stand_in(5100, [&](int client) {
        const int server = connect_to_file(real_socket);
        char opening[12];
        char header[8];
        if (server >= 0 && read_exactly(client, opening, sizeof opening)) {
            // The opening's authorization: its name and its data, each padded to 4 bytes.
            const auto padded = [](unsigned char low, unsigned char high) {
                return (static_cast<std::size_t>(low | high << 8) + 3) / 4 * 4;
            };
            std::string rest(padded(opening[6], opening[7]) + padded(opening[8], opening[9]), '\0');
            if (read_exactly(client, rest.data(), rest.size()) &&
                write_all(server, opening, sizeof opening) &&
                write_all(server, rest.data(), rest.size()) &&
                read_exactly(server, header, sizeof header)) {
                const std::size_t words =
                    static_cast<unsigned char>(header[6]) |
                    static_cast<std::size_t>(static_cast<unsigned char>(header[7])) << 8;
                std::string reply(words * 4, '\0');
                if (read_exactly(server, reply.data(), reply.size()) &&
                    write_all(client, header, sizeof header) &&
                    write_all(client, reply.data(), reply.size()) && header[0] == 1) {
                    ++set_ups;
                }
            }
        }
        if (server >= 0) ::close(server);
    });
    ASSERT_TRUE(stand_in.ok());
    const int number = stand_in.number();

    auto env = without_display();
    env["DISPLAY"] = ":" + std::to_string(number);
    Process p(HM_EXECUTABLE, dir.path(), env);
    const std::optional<int> code = p.wait(20s);
    ASSERT_TRUE(code) << p.err();
    EXPECT_GE(set_ups.load(), 1) << p.err();
    const std::string err = p.err();
    const std::string broken = "X connection to :" + std::to_string(number) + " broken";
    const std::size_t at = err.find(broken);
    ASSERT_NE(at, std::string::npos) << "exit code " << *code << ":\n" << err;
    if (*code == 101) {
        EXPECT_NE(err.find("the program could not go on: ", at), std::string::npos) << err;
    } else {
        EXPECT_EQ(*code, 1) << err;  // the X library's own end
    }
    EXPECT_EQ(p.out(), "");
}

// A Wayland display whose socket takes the connection and hangs up: SDL's start may not
// survive it, but what the libraries wrote until then (libdecor's words on finding no
// decorations) reaches standard error.
TEST(Display, AWaylandSocketThatHangsUpLeavesTheLibrarysWordsOnStandardError) {
    TempDir runtime;
    const std::string path = (runtime.path() / "wayland-hm").string();
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 16), 0);
    const StandInServer hang_up({server, 0}, [](int) {});

    TempDir cwd;
    auto env = without_display();
    env["WAYLAND_DISPLAY"] = "wayland-hm";
    env["XDG_RUNTIME_DIR"] = runtime.path().string();
    Process p(HM_EXECUTABLE, cwd.path(), env);
    const std::optional<int> code = p.wait(20s);
    ASSERT_TRUE(code) << p.err();
    EXPECT_NE(*code, 0) << p.err();
    std::printf("exit code %d, standard error:\n%s", *code, p.err().c_str());
    EXPECT_NE(p.err(), "");
}

// The menu under the off-screen driver, asked for by name and with no display anywhere:
// unseen, it must neither pile up its frames nor spin. Under the address sanitizer the freed
// blocks that it holds back to catch late uses would fill resident memory for minutes; they
// are not held back here, so that only memory still in use counts.
TEST(Display, AskedForOffScreenTheMenuRunsInFlatMemoryForThirtySeconds) {
    TempDir cwd;
    auto env = without_display();
    env["SDL_VIDEODRIVER"] = "offscreen";
    if (kAddressSanitizer) env["ASAN_OPTIONS"] = "detect_leaks=0:quarantine_size_mb=0";
    Process p(HM_EXECUTABLE, cwd.path(), env);
    ASSERT_TRUE(p.wait_for_lines(2, 30s)) << p.err();
    const auto started = std::chrono::steady_clock::now();
    const auto resident_at = [&](std::chrono::seconds at) {
        std::this_thread::sleep_until(started + at);
        EXPECT_FALSE(p.wait(0ms)) << "the program ended: " << p.err();
        return resident_bytes(p.pid()).value_or(0);
    };
    const std::uint64_t at10 = resident_at(10s);
    const std::uint64_t at30 = resident_at(30s);
    std::printf("resident memory: %llu MiB at 10 s, %llu MiB at 30 s\n",
                static_cast<unsigned long long>(at10 >> 20),
                static_cast<unsigned long long>(at30 >> 20));
    ASSERT_GT(at10, 0u);
    EXPECT_LE(at30, at10 + at10 / 10) << "resident memory grew by more than 10 %";
    EXPECT_GE(at30, at10 - at10 / 10) << "resident memory fell by more than 10 %";

    p.signal(SIGINT);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
    EXPECT_EQ(p.err(), "");
}

}  // namespace
