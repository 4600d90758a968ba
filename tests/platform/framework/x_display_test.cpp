#include "platform/framework/x_display.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/x11_socket.hpp"

namespace xd = platform::framework::x_display;

namespace {

using test_support::read_opening;
using test_support::StandInServer;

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
    const StandInServer refusing(5200, refuse);
    const StandInServer hanging_up(5200, hang_up);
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
