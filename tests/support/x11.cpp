/*
 * Holds one Xlib connection behind a void pointer, which dpy casts back, so the header needs no X
 * headers. find_window polls the whole window tree from the root for a viewable window whose
 * _NET_WM_PID equals the pid. The other methods take the window ids it returns. The constructor
 * installs an error handler for the whole process that ignores every X error, so a failed request
 * gives an empty result.
 */
#include "support/x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace test_support {

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

std::optional<pid_t> window_pid(Display* d, Window w) {
    // With only_if_exists, an atom no client has interned comes back as None: then no window can
    // carry the property, and none is created.
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
    if (pid_atom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> result;
    // Asks for one item of type CARDINAL; Xlib returns 32-bit items as longs, which is why the
    // value is read as an unsigned long.
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (count == 1 && format == 32)
            result = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return result;
}

// Depth first: a matching viewable window is returned before its children are searched, and the
// first match in tree order wins.
std::optional<Window> search(Display* d, Window w, pid_t pid) {
    XWindowAttributes attrs;
    if (window_pid(d, w) == pid && XGetWindowAttributes(d, w, &attrs) &&
        attrs.map_state == IsViewable)
        return w;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    std::optional<Window> found;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        // The loop stops at the first subtree that holds a match.
        for (unsigned int i = 0; i < n && !found; ++i) found = search(d, children[i], pid);
        if (children) XFree(children);
    }
    return found;
}
}  // namespace

namespace {
// Windows of other tests come and go while the tree is searched: a request about a window that
// is gone must not end the test process.
int ignore_errors(Display*, XErrorEvent*) { return 0; }
}  // namespace

X11Display::X11Display() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot open the X display");
    // Xlib has one error handler for the whole process, so this also covers other connections the
    // test opens.
    XSetErrorHandler(ignore_errors);
}

X11Display::~X11Display() { XCloseDisplay(dpy(display_)); }

// Each round searches the whole tree again, every 20 ms, because the child maps its window some
// time after it starts.
std::optional<unsigned long> X11Display::find_window(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto w = search(dpy(display_), DefaultRootWindow(dpy(display_)), pid)) return *w;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

void X11Display::disable_auto_repeat() {
    XAutoRepeatOff(dpy(display_));
    // XSync makes sure the server has applied the change before any keys are sent.
    XSync(dpy(display_), False);
}

std::optional<std::string> X11Display::utf8_property(unsigned long window,
                                                     const std::string& name) {
    Display* d = dpy(display_);
    const Atom property = XInternAtom(d, name.c_str(), True);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", True);
    if (property == None || utf8 == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> result;
    // The length is counted in 32-bit units, so at most 16384 bytes are read; `count` is then the
    // number of bytes.
    if (XGetWindowProperty(d, window, property, 0, 4096, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        if (type == utf8 && format == 8) result.emplace(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return result;
}

// A client message sent with an empty event mask goes to the client that created the window, which
// is where WM_DELETE_WINDOW is handled.
void X11Display::request_close(unsigned long window) {
    Display* d = dpy(display_);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &ev);
    XFlush(d);
}

Screenshot X11Display::capture(unsigned long window) {
    Display* d = dpy(display_);
    XWindowAttributes attrs{};
    // A window that is gone, or an image that cannot be read, gives an empty shot with width and
    // height 0.
    if (!XGetWindowAttributes(d, window, &attrs)) return {};
    XImage* img = XGetImage(d, window, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
    Screenshot shot;
    if (!img) return shot;
    shot.width = attrs.width;
    shot.height = attrs.height;
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            std::uint8_t* out = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
            // Each channel is taken as 8 bits at bit 16, 8 or 0: a pixel 0xFF8000 gives 255, 128,
            // 0.
            out[0] = static_cast<std::uint8_t>((p & img->red_mask) >> 16);
            out[1] = static_cast<std::uint8_t>((p & img->green_mask) >> 8);
            out[2] = static_cast<std::uint8_t>(p & img->blue_mask);
        }
    }
    XDestroyImage(img);
    return shot;
}

// std::system returns 0 only when the shell ran and xdotool exited with 0; its output is thrown
// away.
bool xdotool(unsigned long window, const std::string& what) {
    const std::string cmd =
        "xdotool windowfocus --sync " + std::to_string(window) + " " + what + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace test_support
