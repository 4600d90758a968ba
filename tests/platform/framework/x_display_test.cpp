#include "platform/framework/x_display.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "support/x11_socket.hpp"

namespace xd = platform::framework::x_display;

namespace {

// A stand-in display server at the abstract socket of a free display number, where the X
// library looks first: it takes every connection and does to it what it is given.
class StandInServer {
public:
    explicit StandInServer(std::function<void(int client)> serve) : serve_(std::move(serve)) {
        std::tie(fd_, number_) = test_support::listen_at_free_display(5200);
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
    std::string display() const { return ":" + std::to_string(number_); }

private:
    std::function<void(int)> serve_;
    int fd_ = -1;
    int number_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Waits up to a second for the client's opening and reads it.
void read_opening(int client) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 1000) != 1) return;
    char request[4096];
    static_cast<void>(::read(client, request, sizeof request));
}

// An X server's refusal of a connection, with its reason.
void refuse(int client) {
    read_opening(client);
    const std::string reason = "not today";
    std::vector<unsigned char> reply = {
        0, static_cast<unsigned char>(reason.size()),           11, 0, 0,
        0, static_cast<unsigned char>((reason.size() + 3) / 4), 0};
    reply.insert(reply.end(), reason.begin(), reason.end());
    reply.resize(8 + (reason.size() + 3) / 4 * 4, 0);
    static_cast<void>(::write(client, reply.data(), reply.size()));
}

void hang_up(int client) { read_opening(client); }

// DISPLAY set for the scope of one case, and restored.
class DisplayVariable {
public:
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

// Each try is told apart by the library's own words: its error, and whether it wrote a
// reason on standard error, which reaches standard error before the try returns.
TEST(XDisplay, TheXLibrarysTryAtTheNamedDisplayIsToldApartByItsOwnWords) {
    using X = xd::XDisplay;
    const StandInServer refusing(refuse);
    const StandInServer hanging_up(hang_up);
    ASSERT_TRUE(refusing.ok() && hanging_up.ok());
    struct Case {
        std::string display;
        X state;
        std::string said = "";  // on standard error
        int screen = 0;
    };
    std::vector<Case> cases = {
        {"", X::NotNamed},
        {":x", X::Unreadable},
        {"garbage", X::Unreadable},
        {":5999", X::Silent},  // nothing listens
        {refusing.display(), X::Refuses, "not today\n"},
        {hanging_up.display(), X::Silent},
    };
    if (const char* real = std::getenv("DISPLAY"); real != nullptr && *real != '\0') {
        cases.push_back({real, X::Accepts});
        cases.push_back({std::string(real) + ".7", X::NoScreen, "", 7});
    }
    std::vector<xd::XTry> accepted;  // held: the server never goes without a client
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const DisplayVariable variable(c.display);
        testing::internal::CaptureStderr();
        xd::XTry got = xd::try_x_display();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(got.state, c.state);
        EXPECT_EQ(got.screen, c.screen);
        EXPECT_EQ(got.connection != nullptr, c.state == X::Accepts);
        accepted.push_back(std::move(got));
    }
}

// What else reaches standard error during the try is neither kept back nor taken for the
// library's words; standard error is the same file afterwards.
TEST(XDisplay, StandardErrorIsGivenBackAsItWas) {
    const DisplayVariable variable(":5999");
    testing::internal::CaptureStderr();
    std::fputs("before ", stderr);
    EXPECT_EQ(xd::try_x_display().state, xd::XDisplay::Silent);
    std::fputs("after\n", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "before after\n");
}

}  // namespace
