/*
 * Checks how display sockets are found and probed. x11_addresses turns a DISPLAY name into the
 * sockets the X library would try, and wayland_address joins a name with the runtime folder.
 * answers checks that something listens, while x_server_answer and try_x_display tell a replying X
 * server from one that hangs up or is absent. StandInServer runs a scripted serve function on
 * every connection in a background thread, and DisplayVariable sets DISPLAY for one case and
 * restores it afterwards.
 */
#include "platform/framework/display_socket.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "support/temp_dir.hpp"
#include "support/x11_socket.hpp"

namespace ds = platform::framework::display_socket;

namespace {

using Kind = ds::Address::Kind;

TEST(DisplaySocket, DisplayNamesGiveTheSocketsTheXLibraryTries) {
    // Display 7 over a local socket is tried at the abstract name first, then at the file of the
    // same path.
    const std::vector<ds::Address> unix7 = {{Kind::Abstract, "/tmp/.X11-unix/X7"},
                                            {Kind::Path, "/tmp/.X11-unix/X7"}};
    // Named by number alone, a display is also looked for over TCP on this machine.
    std::vector<ds::Address> local7 = unix7;
    // The TCP port is 6000 plus the display number: 7 gives 6007 and "localhost:10.0" gives 6010.
    // A screen number after the dot does not change the address.
    local7.push_back({Kind::Tcp, "localhost", 6007});
    struct Case {
        const char* name;
        std::vector<ds::Address> addresses;
    };
    // A "unix" prefix keeps only the local sockets, a "tcp/" prefix keeps only TCP, and brackets
    // are stripped from an IPv6 host. ":59536" gives nothing, since 6000 + 59536 = 65536 is one
    // past the largest TCP port.
    const Case cases[] = {
        {":7", local7},
        {":7.1", local7},
        {"unix:7", unix7},
        {"unix/:7", unix7},
        {"localhost:10.0", {{Kind::Tcp, "localhost", 6010}}},
        {"tcp/example.org:7", {{Kind::Tcp, "example.org", 6007}}},
        {"tcp/localhost:7", {{Kind::Tcp, "localhost", 6007}}},
        {"[::1]:2", {{Kind::Tcp, "::1", 6002}}},
        {"/tmp/xquartz/org.x:0", {{Kind::Path, "/tmp/xquartz/org.x:0"}}},
        // Names the X library cannot use either.
        {"", {}},
        {"garbage", {}},
        {":", {}},
        {":x", {}},
        {"host::0", {}},
        {"tcp/:7", {}},  // a protocol without a host: the X library connects to nothing
        {":59536", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ds::x11_addresses(c.name), c.addresses);
    }
}

// A name holding a slash is taken as a path as it stands. A bare name needs the runtime folder,
// and with either one empty there is no address.
TEST(DisplaySocket, WaylandNamesAPathOrASocketInTheRuntimeFolder) {
    EXPECT_EQ(ds::wayland_address("wayland-1", "/run/user/7"),
              (ds::Address{Kind::Path, "/run/user/7/wayland-1"}));
    EXPECT_EQ(ds::wayland_address("/srv/w", ""), (ds::Address{Kind::Path, "/srv/w"}));
    EXPECT_EQ(ds::wayland_address("wayland-1", ""), std::nullopt);
    EXPECT_EQ(ds::wayland_address("", "/run/user/7"), std::nullopt);
}

// A stale socket file alone is not taken for a live display: a missing file, a socket bound but
// not listening, and the file left after its server closed all fail to answer.
TEST(DisplaySocket, OnlyASocketThatIsListenedAtAnswers) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "X0").string();
    const ds::Address address{Kind::Path, path};
    EXPECT_FALSE(ds::answers(address));  // no file

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    // Copying one byte less than sun_path keeps the zeroed last byte as the terminator.
    std::strncpy(un.sun_path, path.c_str(), sizeof un.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&un), sizeof un), 0);
    EXPECT_FALSE(ds::answers(address));  // bound, not listening
    ASSERT_EQ(::listen(server, 4), 0);
    EXPECT_TRUE(ds::answers(address));
    ::close(server);
    EXPECT_FALSE(ds::answers(address));  // the file of a server gone
}

// A stand-in display server at the abstract socket of a free display number, where the X
// library looks first: it takes every connection and does to it what it is given.
class StandInServer {
public:
    // listen_at_free_display gives the listening descriptor and the display number it took. The
    // loop starts at once and serves one connection at a time.
    explicit StandInServer(std::function<void(int client)> serve) : serve_(std::move(serve)) {
        std::tie(fd_, number_) = test_support::listen_at_free_display(5200);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                // The 20 ms poll timeout bounds how long the loop takes to see stop_. accept runs
                // only when a connection is pending, so it does not block.
                if (::poll(&p, 1, 20) != 1) continue;
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) continue;
                serve_(client);
                ::close(client);
            }
        });
    }
    // stop_ is set before join so that the loop ends. fd_ is closed only after the thread has
    // finished, so the loop never polls a closed descriptor. join also waits for a serve_ that is
    // still running, up to 1.5 s with say_nothing.
    ~StandInServer() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // False when listen_at_free_display gave a negative descriptor.
    bool ok() const { return fd_ >= 0; }
    std::string display() const { return ":" + std::to_string(number_); }
    ds::Address address() const {
        return {Kind::Abstract, "/tmp/.X11-unix/X" + std::to_string(number_)};
    }

private:
    std::function<void(int)> serve_;
    int fd_ = -1;
    int number_ = 0;
    // Atomic because the destructor writes it from the test's thread while the loop reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Waits up to a second for the client's opening and reads it.
void read_opening(int client) {
    pollfd p{client, POLLIN, 0};
    // Gives up after 1000 ms with nothing read. A short or failed read is ignored: the opening
    // only has to be taken off the socket.
    if (::poll(&p, 1, 1000) != 1) return;
    char request[4096];
    static_cast<void>(::read(client, request, sizeof request));
}

// An X server's refusal of a connection, with its reason.
void refuse(int client) {
    read_opening(client);
    const std::string reason = "not today";
    // The reason follows an 8-byte header and is padded with zeros to a multiple of four. "not
    // today" is 9 bytes, (9 + 3) / 4 = 3 units, so the reply is 8 + 12 = 20 bytes.
    std::vector<unsigned char> reply = {
        0, static_cast<unsigned char>(reason.size()),           11, 0, 0,
        0, static_cast<unsigned char>((reason.size() + 3) / 4), 0};
    reply.insert(reply.end(), reason.begin(), reason.end());
    reply.resize(8 + (reason.size() + 3) / 4 * 4, 0);
    static_cast<void>(::write(client, reply.data(), reply.size()));
}

// No reply is written; the loop closes the connection as soon as this returns.
void hang_up(int client) { read_opening(client); }

// A loaded server: its refusal comes late.
void refuse_late(int client) {
    // 400 ms is inside the one-second wait for a reply, so a late refusal still counts as Replies.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    refuse(client);
}

// Past the second that a reply is waited for.
void say_nothing(int client) {
    read_opening(client);
    // 1.5 s outlasts the one-second wait, so a silent server is reported as HangsUp, the same as a
    // closed connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

TEST(DisplaySocket, AnXServerIsToldByItsReplyFromOneThatHangsUpOrIsNotThere) {
    struct Case {
        const char* name;
        void (*serve)(int);
        ds::XAnswer answer;
    };
    const Case cases[] = {
        {"replies", refuse, ds::XAnswer::Replies},
        {"replies late", refuse_late, ds::XAnswer::Replies},
        {"hangs up after reading the opening", hang_up, ds::XAnswer::HangsUp},
        {"takes the connection and says nothing", say_nothing, ds::XAnswer::HangsUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new server, and its destructor joins the thread before the next case
        // starts.
        const StandInServer server(c.serve);
        ASSERT_TRUE(server.ok());
        EXPECT_EQ(ds::x_server_answer(server.address()), c.answer);
    }
    // Nothing listens at display 5999 here, so the connection itself fails and the answer is None.
    EXPECT_EQ(ds::x_server_answer({Kind::Abstract, "/tmp/.X11-unix/X5999"}), ds::XAnswer::None);
    // A real server refuses the opening at once.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display to ask";
    const auto addresses = ds::x11_addresses(display);
    ASSERT_FALSE(addresses.empty()) << display;
    bool replied = false;
    // One replying address is enough, since the abstract socket and the other entries for a
    // display can lead to the same server.
    for (const auto& a : addresses)
        replied = replied || ds::x_server_answer(a) == ds::XAnswer::Replies;
    EXPECT_TRUE(replied) << display;
}

// DISPLAY set for the scope of one case, and restored.
class DisplayVariable {
public:
    // saved_ stays empty when DISPLAY was unset, so the destructor unsets it again rather than
    // setting it to an empty string.
    explicit DisplayVariable(const std::string& value) {
        if (const char* v = std::getenv("DISPLAY")) saved_ = v;
        ::setenv("DISPLAY", value.c_str(), 1);
    }
    ~DisplayVariable() {
        if (saved_) {
            ::setenv("DISPLAY", saved_->c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(DisplaySocket, TheXLibrarysTryAtTheNamedDisplayIsToldApart) {
    using X = ds::XDisplay;
    const StandInServer refusing(refuse);
    const StandInServer hanging_up(hang_up);
    ASSERT_TRUE(refusing.ok() && hanging_up.ok());
    struct Case {
        std::string display;
        X state;
    };
    std::vector<Case> cases = {
        {"", X::NotNamed},
        {":x", X::Unreadable},
        {":5999", X::NoAnswer},
        {refusing.display(), X::Refuses},
        {hanging_up.display(), X::HangsUp},
    };
    if (const char* real = std::getenv("DISPLAY"); real != nullptr && *real != '\0') {
        cases.push_back({real, X::Accepts});
        // A screen number the real server does not have counts as Unreadable, the same state as a
        // name that cannot be parsed.
        cases.push_back({std::string(real) + ".7", X::Unreadable});  // no such screen
    }
    std::vector<ds::XTry> accepted;  // held: the server never goes without a client
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const DisplayVariable variable(c.display);
        ds::XTry got = ds::try_x_display();
        EXPECT_EQ(got.state, c.state);
        // A connection is handed back only for Accepts; every other state leaves it null.
        EXPECT_EQ(got.connection != nullptr, c.state == X::Accepts);
        accepted.push_back(std::move(got));
    }
}

}  // namespace
