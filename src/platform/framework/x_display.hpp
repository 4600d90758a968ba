#pragma once
// The X display that DISPLAY names, asked through the X library's own connection call
// (libxcb), which reads the name and tries every transport as the X library under SDL does.

#include <memory>

namespace platform::framework::x_display {

enum class XDisplay {
    NotNamed,    // DISPLAY is not set, or empty
    Unreadable,  // the library cannot read the name
    NoScreen,    // the display lacks the screen that the name gives
    Accepts,     // the server accepted the library
    Refuses,     // the server refused the library, which has said why on standard error
    Silent,      // the library did not get through and said nothing
};

struct XTry {
    XDisplay state = XDisplay::NotNamed;
    int screen = 0;                    // the screen the name gives
    std::shared_ptr<void> connection;  // the library's, while the display accepts it
};

// Asks the display once. The library writes on standard error only the reason of a server
// that refused it: what it writes during the call is caught, to tell a refusal from a failure
// without a word (nothing listening yet, a hang-up, a server starting afresh), and written on
// unchanged before this returns.
XTry try_x_display();

}  // namespace platform::framework::x_display
