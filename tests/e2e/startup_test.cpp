// The real program under the test display: its start-up lines, its ends.

#include <gtest/gtest.h>
#include <signal.h>

#include <regex>

#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::Process;
using test_support::TempDir;

const std::regex kStartupLines(
    "Rect \\{ x: 0\\.0, y: 0\\.0, w: 800\\.0, h: 600\\.0 \\}\n"
    "Ok\\(\"[^\n]*OpenGL[^\n]*\"\\)\n");

TEST(Startup, PrintsTheScreenAndRendererAndClosesOnRequest) {
    TempDir cwd;
    Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", ""}});
    ASSERT_TRUE(p.wait_for_lines(2, 20s)) << p.err();
    EXPECT_TRUE(std::regex_match(p.out(), kStartupLines)) << p.out();

    test_support::X11Display x;
    const auto window = x.find_window(p.pid(), 10s);
    ASSERT_TRUE(window);
    x.request_close(*window);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
    EXPECT_EQ(p.err(), "");
}

TEST(Startup, SourceFolderIsAnnouncedAndSigtermEndsCleanly) {
    TempDir cwd;
    TempDir source;
    Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", source.path().string()}});
    ASSERT_TRUE(p.wait_for_lines(3, 20s)) << p.err();
    const std::string first = p.out().substr(0, p.out().find('\n'));
    EXPECT_EQ(first, "Adding 'resources' path \"" + (source.path() / "resources").string() + "\"");
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
}

TEST(Startup, MalformedConfigurationStopsTheProgram) {
    TempDir cwd;
    TempDir source;
    source.write("resources/conf.toml", "[window]\nwidth = \"wide\"\n");
    Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", source.path().string()}});
    EXPECT_EQ(p.wait(20s), 101);
    EXPECT_NE(p.err().find("/conf.toml"), std::string::npos) << p.err();
    EXPECT_NE(p.err().find("width"), std::string::npos) << p.err();
}

}  // namespace
