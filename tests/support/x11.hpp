#pragma once
// The X display of the end-to-end tests: finding a process's window, asking it to close as
// a window manager's close button would, and taking screenshots.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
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
    // Sends WM_DELETE_WINDOW, the close request of the window's title bar.
    void request_close(unsigned long window);
    // The window's content.
    Screenshot capture(unsigned long window);

private:
    void* display_;
};

}  // namespace test_support
