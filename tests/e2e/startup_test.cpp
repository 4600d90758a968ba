// The real program under the test display: its start-up lines, its ends.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "support/process.hpp"
#include "support/temp_dir.hpp"
#include "support/x11.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::Process;
using test_support::TempDir;

// Matches the whole output of a start without a source folder: the 800 by 600 screen rectangle,
// then an Ok line whose quoted text contains OpenGL. Because regex_match needs the entire string,
// any extra printed line makes it fail.
const std::regex kStartupLines(
    "Rect \\{ x: 0\\.0, y: 0\\.0, w: 800\\.0, h: 600\\.0 \\}\n"
    "Ok\\(\"[^\n]*OpenGL[^\n]*\"\\)\n");

TEST(Startup, PrintsTheScreenAndRendererAndClosesOnRequest) {
    TempDir cwd;
    Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", ""}});
    // Two lines are awaited because kStartupLines spans exactly two complete lines; matching
    // earlier could see only part of the output.
    ASSERT_TRUE(p.wait_for_lines(2, 20s)) << p.err();
    EXPECT_TRUE(std::regex_match(p.out(), kStartupLines)) << p.out();

    test_support::X11Display x;
    const auto window = x.find_window(p.pid(), 10s);
    ASSERT_TRUE(window);
    // A close requested through the window, not a signal, must still end with status 0 and nothing
    // on stderr.
    x.request_close(*window);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
    EXPECT_EQ(p.err(), "");
}

TEST(Startup, SourceFolderIsAnnouncedAndSigtermEndsCleanly) {
    TempDir cwd;
    TempDir source;
    Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", source.path().string()}});
    // With a source folder set, the program announces its "resources" subfolder as an extra first
    // line, so three lines are awaited.
    ASSERT_TRUE(p.wait_for_lines(3, 20s)) << p.err();
    // The text before the first newline is the announcement alone; wait_for_lines has already made
    // sure that newline exists.
    const std::string first = p.out().substr(0, p.out().find('\n'));
    EXPECT_EQ(first, "Adding 'resources' path \"" + (source.path() / "resources").string() + "\"");
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
}

TEST(Startup, MalformedConfigurationStopsTheProgram) {
    TempDir cwd;
    TempDir source;
    // A string where the width is read makes the configuration malformed; the error must name both
    // the file and the key.
    source.write("resources/conf.toml", "[window]\nwidth = \"wide\"\n");
    Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", source.path().string()}});
    EXPECT_EQ(p.wait(20s), 101);
    EXPECT_NE(p.err().find("/conf.toml"), std::string::npos) << p.err();
    EXPECT_NE(p.err().find("width"), std::string::npos) << p.err();
}

TEST(Startup, TheTitleReachesTheWindowManagerInUtf8) {
    // A dash and letters beyond Latin-1, in the UTF-8 locale that desktops give their programs.
    const std::string title = "Ritter – Kampf é Ιππότης 騎士";
    TempDir cwd;
    TempDir source;
    source.write("resources/conf.toml", "[window]\ntitle = \"" + title + "\"\n");
    Process p(HM_EXECUTABLE, cwd.path(),
              {{"HARROWMEREFEN_SOURCE_DIR", source.path().string()}, {"LC_ALL", "C.UTF-8"}});
    ASSERT_TRUE(p.wait_for_lines(3, 20s)) << p.err();
    // The locale changes nothing of what the program prints.
    const std::string out = p.out();
    // Skipping the announcement line leaves output that must still be exactly the two start-up
    // lines.
    EXPECT_TRUE(std::regex_match(out.substr(out.find('\n') + 1), kStartupLines)) << out;

    test_support::X11Display x;
    const auto window = x.find_window(p.pid(), 10s);
    ASSERT_TRUE(window);
    // The property is compared byte for byte with the title written to conf.toml.
    EXPECT_EQ(x.utf8_property(*window, "_NET_WM_NAME"), title);
    x.request_close(*window);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
    EXPECT_EQ(p.err(), "");
}

TEST(Startup, ABadWorkerCountStopsBeforeTheWindowOpens) {
    // The cases cover zero, a negative value, a non-number, an empty value, one past the upper
    // bound and two much larger values.
    for (const std::string bad : {"0", "-1", "abc", "", "257", "1000000000", "4294967296"}) {
        SCOPED_TRACE(bad);
        TempDir cwd;
        // Passed on through this process's environment, where an empty value stays set.
        ::setenv("HARROWMEREFEN_WORKERS", bad.c_str(), 1);
        Process p(HM_EXECUTABLE, cwd.path(), {{"HARROWMEREFEN_SOURCE_DIR", ""}});
        ::unsetenv("HARROWMEREFEN_WORKERS");
        EXPECT_EQ(p.wait(20s), 101);
        EXPECT_EQ(p.err(), "HARROWMEREFEN_WORKERS must be a whole number from 1 to 256, not \"" +
                               bad + "\"\n");
        EXPECT_EQ(p.out(), "");  // not even the screen's line: no window was made
    }
    // The largest count starts.
    TempDir cwd;
    // 256 is the largest accepted count, so this run must reach the normal start-up lines.
    Process p(HM_EXECUTABLE, cwd.path(),
              {{"HARROWMEREFEN_SOURCE_DIR", ""}, {"HARROWMEREFEN_WORKERS", "256"}});
    ASSERT_TRUE(p.wait_for_lines(2, 20s)) << p.err();
    EXPECT_TRUE(std::regex_match(p.out(), kStartupLines)) << p.out();
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(10s), 0) << p.err();
}

}  // namespace

namespace {

// A copy of the program beside a copy of the sample resources whose "/dos_files.ron" is
// changed by `edit`.
std::filesystem::path program_with_edited_index(
    const TempDir& dir, const std::function<std::string(std::string)>& edit) {
    namespace fs = std::filesystem;
    // The executable is copied next to a copy of the resources, so the index edit never touches
    // the sample folder under HM_BINARY_DIR.
    const fs::path exe = dir.path() / "harrowmerefen";
    fs::copy_file(HM_EXECUTABLE, exe);
    fs::copy(fs::path(HM_BINARY_DIR) / "resources", dir.path() / "resources",
             fs::copy_options::recursive);
    std::ifstream in(dir.path() / "resources/dos_files.ron");
    std::stringstream text;
    text << in.rdbuf();
    // The stream is closed before dir.write overwrites the same file.
    in.close();
    dir.write("resources/dos_files.ron", edit(text.str()));
    return exe;
}

// Erases the whole line holding the first match, newline included. For "a\n\"fo2\": x\nb\n", the
// needle is at 2 and the previous newline at 1, so begin is 2. The next newline is at 10, so 9
// characters go, leaving "a\nb\n". A match on the first line gives begin 0, because rfind returns
// npos and adding one wraps it to 0.
std::string without_line(std::string text, const std::string& needle) {
    const auto at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    const auto begin = text.rfind('\n', at) + 1;
    return text.erase(begin, text.find('\n', at) + 1 - begin);
}

TEST(Startup, MissingPreloadsStopTheProgramBeforeTheLoop) {
    // Each entry keys one index line, so removing it takes that file out of the index.
    for (const char* entry : {"\"fo2\":", "\"troggsp2.cel\":"}) {
        SCOPED_TRACE(entry);
        TempDir dir;
        const auto exe =
            program_with_edited_index(dir, [&](std::string t) { return without_line(t, entry); });
        Process p(exe, dir.path(), {{"HARROWMEREFEN_SOURCE_DIR", ""}});
        EXPECT_EQ(p.wait(20s), 101) << entry;
        // rfind from position 0 only checks whether stderr starts with this prefix.
        EXPECT_EQ(p.err().rfind("error loading wa1: ", 0), 0u) << p.err();
        EXPECT_NE(p.err().find("NotInDosFiles"), std::string::npos) << p.err();
        // Both start-up lines still appear in full, so the failure comes after the window is made.
        EXPECT_TRUE(std::regex_match(p.out(), kStartupLines)) << p.out();
    }
}

}  // namespace
