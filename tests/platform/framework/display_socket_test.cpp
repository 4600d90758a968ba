#include "platform/framework/display_socket.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace ds = platform::framework::display_socket;

namespace {

using Kind = ds::Address::Kind;

TEST(DisplaySocket, DisplayNamesGiveTheSocketsTheXLibraryTries) {
    const std::vector<ds::Address> local7 = {{Kind::Abstract, "/tmp/.X11-unix/X7"},
                                             {Kind::Path, "/tmp/.X11-unix/X7"}};
    struct Case {
        const char* name;
        std::vector<ds::Address> addresses;
    };
    const Case cases[] = {
        {":7", local7},
        {":7.1", local7},
        {"unix:7", local7},
        {"unix/:7", local7},
        {"localhost:10.0", {{Kind::Tcp, "localhost", 6010}}},
        {"tcp/example.org:7", {{Kind::Tcp, "example.org", 6007}}},
        {"tcp/:7", {{Kind::Tcp, "localhost", 6007}}},
        {"[::1]:2", {{Kind::Tcp, "::1", 6002}}},
        {"/tmp/xquartz/org.x:0", {{Kind::Path, "/tmp/xquartz/org.x:0"}}},
        // Names the X library cannot use either.
        {"", {}},
        {"garbage", {}},
        {":", {}},
        {":x", {}},
        {"host::0", {}},
        {":59536", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ds::x11_addresses(c.name), c.addresses);
    }
}

TEST(DisplaySocket, WaylandNamesAPathOrASocketInTheRuntimeFolder) {
    EXPECT_EQ(ds::wayland_address("wayland-1", "/run/user/7"),
              (ds::Address{Kind::Path, "/run/user/7/wayland-1"}));
    EXPECT_EQ(ds::wayland_address("/srv/w", ""), (ds::Address{Kind::Path, "/srv/w"}));
    EXPECT_EQ(ds::wayland_address("wayland-1", ""), std::nullopt);
    EXPECT_EQ(ds::wayland_address("", "/run/user/7"), std::nullopt);
}

TEST(DisplaySocket, OnlyASocketThatIsListenedAtAnswers) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "X0").string();
    const ds::Address address{Kind::Path, path};
    EXPECT_FALSE(ds::answers(address));  // no file

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    std::strncpy(un.sun_path, path.c_str(), sizeof un.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&un), sizeof un), 0);
    EXPECT_FALSE(ds::answers(address));  // bound, not listening
    ASSERT_EQ(::listen(server, 4), 0);
    EXPECT_TRUE(ds::answers(address));
    ::close(server);
    EXPECT_FALSE(ds::answers(address));  // the file of a server gone
}

}  // namespace
