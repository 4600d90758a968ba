// The real program without a display: it says so and ends, unless an off-screen driver is asked
// for by name, under which the menu runs unseen in memory that stays flat.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "support/memory.hpp"
#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::Process;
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
        const char* display;  // how the line names DISPLAY
    };
    auto unreachable = without_display();
    unreachable["DISPLAY"] = ":9917";
    unreachable["XDG_RUNTIME_DIR"] = runtime.path().string();
    const Case cases[] = {
        {"nothing names a display", without_display(), "DISPLAY is not set"},
        {"DISPLAY names one that is not there", unreachable, "DISPLAY is \\\":9917\\\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Process p(HM_EXECUTABLE, cwd.path(), c.env);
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
