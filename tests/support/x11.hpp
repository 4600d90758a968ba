#pragma once
// The X display of the end-to-end tests: finding a process's window, asking it to close as
// a window manager's close button would, reading its properties and taking screenshots.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top first
    std::array<std::uint8_t, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

class X11Display {
public:
    X11Display();  // DISPLAY; throws if it cannot be opened
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    // The mapped top-level window whose _NET_WM_PID is `pid`, waiting for it to appear.
    std::optional<unsigned long> find_window(pid_t pid, std::chrono::milliseconds timeout);
    // Turns the server's key auto-repeat off, so that a tap held up by a busy machine stays
    // one press and one release.
    void disable_auto_repeat();
    // The window's property `name` when it is of type UTF8_STRING (as _NET_WM_NAME is): its
    // bytes, in UTF-8. Nothing when the window has no such property or it is of another type.
    std::optional<std::string> utf8_property(unsigned long window, const std::string& name);
    // Sends WM_DELETE_WINDOW, the close request of the window's title bar.
    void request_close(unsigned long window);
    // The window's content.
    Screenshot capture(unsigned long window);

private:
    void* display_;
};

// Runs `xdotool windowfocus --sync <window> <what>` (for instance "key space" or "keydown a"):
// the keys reach the window through the X test extension once it has the focus. True when
// xdotool succeeded.
bool xdotool(unsigned long window, const std::string& what);

}  // namespace test_support
